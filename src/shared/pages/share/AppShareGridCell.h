#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>

class AppShareGridView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A channel of the invitation page: a 60 x 60 icon over its title.
class AppShareGridCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AppShareGridCell";
    AppShareGridCell();
    std::string className() const override { return "AppShareGridCell"; }

    // Shows "cellImage" (a catalogue picture name; the error placeholder when
    // it names no picture) and "cellTitle".
    void gridView(AppShareGridView& grid, const DataItemPtr& entry, int cellIndex);
    void setHighlighted(bool highlighted) override;

    const std::shared_ptr<ui::ImageView>& iconView() const { return icon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }

private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> title_;
};
