#pragma once

#include "MultiLayerCollectionViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A child: the square head picture with the name under it, four tiles to a
// row; with edit mode on, an unticked mark at the picture's top right.
class StudentCollectionViewCell : public MultiLayerCollectionViewCell {
public:
    std::string className() const override { return "StudentCollectionViewCell"; }

    static ui::Size sizeForCell();
    // Four tiles between 10-point margins and gaps on a screen that wide.
    static ui::Size sizeForScreenWidth(double screenWidth);

    void bindCellView() override;
    void bindCellData(const DataItemPtr& item, ui::IndexPath indexPath,
        const std::shared_ptr<ui::CollectionView>& collectionView, bool mode) override;

    bool bEditMode() const { return bEditMode_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ImageView>& selectIcon() const { return selectIcon_; }
    const DataItemPtr& item() const { return item_; }

private:
    bool bEditMode_ = false;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> selectIcon_;
    // The child the tile shows and unticks in edit mode; a row read from a
    // reply lives only while someone holds it.
    DataItemPtr item_;
};
