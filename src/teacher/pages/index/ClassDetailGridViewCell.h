#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A child of the class detail page: the square head picture, the name under
// it, and in edit mode a tick mark that a tap turns on and off (the
// record's "LocalSelected").
class ClassDetailGridViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ClassDetailGridViewCell";

    ClassDetailGridViewCell();
    std::string className() const override { return "ClassDetailGridViewCell"; }

    // Four tiles to a row between 8-point margins and gaps.
    static ui::Size sizeForCell();
    static ui::Size sizeForScreenWidth(double screenWidth);

    // Shows the record; the tick mark shows the record's own "LocalSelected" in edit mode.
    void bindCellData(const DataItemPtr& item, bool mode);
    // The tile's tap: in edit mode ticks or unticks the child.
    void onTouch();

    bool bEditMode() const { return bEditMode_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ImageView>& selectIcon() const { return selectIcon_; }
    const DataItemPtr& item() const { return item_; }

private:
    void showMark();

    bool bEditMode_ = false;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> selectIcon_;
    // The child the tile shows and ticks; a row read from a reply lives only
    // while someone holds it.
    DataItemPtr item_;
};
