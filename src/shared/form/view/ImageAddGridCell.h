#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Geometry.h"

#include <memory>

class ImageAddGridView;

namespace ui {
class ImageView;
}

// One 60 x 60 tile of the image-add grid: the add tile ("cellType" not 0)
// or an uploaded picture, cut to its largest centred square.
class ImageAddGridCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ImageAddGridCell";

    ImageAddGridCell();
    std::string className() const override { return "ImageAddGridCell"; }

    static ui::Size sizeForCell() { return { 60, 60 }; }
    void gridViewBindCellData(ImageAddGridView& gridView, const DataItemPtr& item, long cellIndex);

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
};
