#pragma once

#include "kit/data/model/DataValue.h"

#include "platform/ui/Button.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A preview tile: the MP3 picture for audio, the text picture otherwise,
// and the file's name.
class FileGridCell : public ui::Button {
public:
    static std::shared_ptr<FileGridCell> init(const ui::Rect& frame);
    std::string className() const override { return "FileGridCell"; }

    void bindCellData(const DataItemPtr& record, int cellIndex);
    void setHighlighted(bool highlighted) override;

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

private:
    std::shared_ptr<ui::View> content_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> nameLabel_;
};
