#pragma once

#include "ImageGridCell.h"

#include "kit/data/model/DataValue.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

class ImageTakeGridCell;

// What a strip tile of the multi-shot camera reports: type 0 the delete mark
// was tapped, type 1 the photo.
class ImageTakeGridCellDelegate {
public:
    virtual ~ImageTakeGridCellDelegate() = default;
    virtual void selectItem(const DataItemPtr& item, int type) = 0;
};

// One photo in the multi-shot camera's strip: the photo as its centred
// square, a delete mark in the corner and the cover label.
class ImageTakeGridCell : public ImageGridCell {
public:
    static constexpr const char* kReuseIdentifier = "ImageTakeGridCell";
    ImageTakeGridCell();
    std::string className() const override { return "ImageTakeGridCell"; }

    // A square of side screen height / 6 - 10.
    static ui::Size sizeForCell();

    void bindCellData(const DataItemPtr& item, long index);
    void setDelegate(std::weak_ptr<ImageTakeGridCellDelegate> delegate) { delegate_ = std::move(delegate); }

    const DataItemPtr& item() const { return item_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& tapImage() const { return tapImage_; }

    void layoutSubviews() override;

private:
    void send(int type);

    DataItemPtr item_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> tapImage_;
    std::weak_ptr<ImageTakeGridCellDelegate> delegate_;
};
