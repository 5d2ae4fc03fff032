#include "MultiLayerCollectionViewCell.h"

#include "platform/ui/CollectionView.h"

void MultiLayerCollectionViewCell::initWithFrame(const ui::Rect& frame)
{
    setFrame(frame);
    bindCellView();
}

void MultiLayerCollectionViewCell::bindCellData(
    const DataItemPtr&, ui::IndexPath indexPath, const std::shared_ptr<ui::CollectionView>& collectionView, bool)
{
    collectionView_ = collectionView;
    indexPath_ = indexPath;
}
