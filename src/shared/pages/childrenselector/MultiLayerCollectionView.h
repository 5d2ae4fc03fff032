#pragma once

#include "MultiLayerCollectionViewCell.h"

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"

#include <memory>

// One level of the selector: a white grid of tiles of one class over a list
// of records, its own data source. Setting `items` reloads it.
class MultiLayerCollectionView : public ui::CollectionView, public ui::CollectionViewDataSource {
public:
    // A grid with that layout whose tiles are of `cell_class`, registered under the class's name.
    static std::shared_ptr<MultiLayerCollectionView> initWithFrame(const ui::Rect& frame,
        const ui::CollectionViewFlowLayout& collectionViewLayout, MultiLayerCollectionViewCell::CellClass cell_class);
    MultiLayerCollectionView(const ui::Rect& frame, const ui::CollectionViewFlowLayout& layout);
    std::string className() const override { return "MultiLayerCollectionView"; }

    // Never nullptr.
    const DataItemArrayPtr& items() const { return items_; }
    void setItems(DataItemArrayPtr items);
    const MultiLayerCollectionViewCell::CellClass& cell_class() const { return cell_class_; }

    using ui::CollectionView::cellForItemAtIndexPath;
    using ui::CollectionView::numberOfItemsInSection;
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView&, ui::IndexPath indexPath) override;

private:
    DataItemArrayPtr items_;
    MultiLayerCollectionViewCell::CellClass cell_class_;
};
