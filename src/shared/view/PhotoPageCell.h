#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

class PhotoPageView;

namespace ui {
class ImageView;
}

// One page of the picture banner: a black page filled by one picture.
class PhotoPageCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PhotoPageCell";

    PhotoPageCell();
    std::string className() const override { return "PhotoPageCell"; }

    // Screen width by screen width x 0.618.
    static ui::Size sizeForCell();

    void bindCellData(PhotoPageView& gridView, const DataItemPtr& record, int cellIndex);
    ui::ImageView& imageView() { return *imageView_; }

private:
    std::shared_ptr<ui::ImageView> imageView_;
};
