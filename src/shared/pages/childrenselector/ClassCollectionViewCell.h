#pragma once

#include "MultiLayerCollectionViewCell.h"

namespace ui {
class Label;
class View;
} // namespace ui

// A class: its name just above the tile's middle and its number of pupils
// just below, white on a teal tile, two tiles to a row.
class ClassCollectionViewCell : public MultiLayerCollectionViewCell {
public:
    std::string className() const override { return "ClassCollectionViewCell"; }

    // The school tile's size.
    static ui::Size sizeForCell();

    void bindCellView() override;
    void bindCellData(const DataItemPtr& item, ui::IndexPath indexPath,
        const std::shared_ptr<ui::CollectionView>& collectionView, bool mode) override;

    const std::shared_ptr<ui::View>& classView() const { return classView_; }
    // The `className` label (the name is taken by the view's class name).
    const std::shared_ptr<ui::Label>& classNameLabel() const { return className_; }
    const std::shared_ptr<ui::Label>& classCount() const { return classCount_; }

private:
    std::shared_ptr<ui::View> classView_;
    std::shared_ptr<ui::Label> className_;
    std::shared_ptr<ui::Label> classCount_;
};
