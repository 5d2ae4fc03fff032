#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One right of a parent: a round icon (lit while the right is held) over its title.
class AuthorizationManageGridCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AuthorizationManageGridCell";

    AuthorizationManageGridCell();
    std::string className() const override { return "AuthorizationManageGridCell"; }

    // A square of side floor((screen width - 80) / 4 - 10).
    static ui::Size sizeForCell();
    // The class group picture of a tile record's "icon" or "iconLight" name.
    static ui::ImagePtr pictureNamed(const std::string& name);

    // Fills the tile from its record ("checked", "title", "icon", "iconLight").
    void bindCellData(const DataItemPtr& record);
    // The finger on the tile dims the icon and highlights the title.
    void setHighlighted(bool highlighted) override;

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> titleLabel_;
};
