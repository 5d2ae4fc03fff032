#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace ui {
class CollectionView;
class ImageView;
class Label;
} // namespace ui

// One channel of the share sheet: a 60 x 60 icon over a one-line title,
// centred together in a square of the sheet's cell side.
class ShareGridCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ShareGridCell";
    ShareGridCell();
    std::string className() const override { return "ShareGridCell"; }

    // Shows the entry's "cellImage" (a catalogue picture name) and "cellTitle".
    void gridView(ui::CollectionView& grid, const DataItemPtr& entry, int cellIndex);

    const std::shared_ptr<ui::ImageView>& iconView() const { return icon_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }

private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> title_;
};
