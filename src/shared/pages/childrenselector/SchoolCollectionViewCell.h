#pragma once

#include "MultiLayerCollectionViewCell.h"

namespace ui {
class Label;
}

// A school: its name in white on a teal tile, two tiles to a row.
class SchoolCollectionViewCell : public MultiLayerCollectionViewCell {
public:
    std::string className() const override { return "SchoolCollectionViewCell"; }

    static ui::Size sizeForCell();
    // Two tiles between 10-point margins and a 10-point gap on a screen that wide.
    static ui::Size sizeForScreenWidth(double screenWidth);

    void bindCellView() override;
    void bindCellData(const DataItemPtr& item, ui::IndexPath indexPath,
        const std::shared_ptr<ui::CollectionView>& collectionView, bool mode) override;

    const std::shared_ptr<ui::Label>& schoolName() const { return schoolName_; }

private:
    std::shared_ptr<ui::Label> schoolName_;
};
