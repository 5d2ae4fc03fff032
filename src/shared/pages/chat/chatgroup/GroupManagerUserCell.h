#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Geometry.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One tile of the members grid: a member's picture and nickname with a
// delete badge in delete mode, or the add or remove tile.
class GroupManagerUserCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GroupManagerUserCell";
    // "cellType" of the add and the remove tile.
    static constexpr std::int32_t kAddTile = 2;
    static constexpr std::int32_t kRemoveTile = 3;

    GroupManagerUserCell();
    std::string className() const override { return "GroupManagerUserCell"; }

    // Four tiles to a row on every phone width.
    static ui::Size sizeForCell();
    void bindTile(const DataItemPtr& tile, bool isDeleteMode);

    const std::shared_ptr<ui::ImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& deleteBadge() const { return deleteBadge_; }

private:
    std::shared_ptr<ui::ImageView> pictureView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> deleteBadge_;
};
