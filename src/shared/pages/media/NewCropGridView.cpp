#include "NewCropGridView.h"

#include "NewCropGridCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "shared/datamodel/MediaItem.h"

std::shared_ptr<NewCropGridView> NewCropGridView::create(const ui::Rect& frame)
{
    auto strip = std::make_shared<NewCropGridView>(frame);
    strip->setDataSource(strip);
    strip->setCollectionDelegate(strip);
    strip->registerCell(NewCropGridCell::kReuseIdentifier, [] { return std::make_shared<NewCropGridCell>(); });
    return strip;
}

NewCropGridView::NewCropGridView(const ui::Rect& frame)
    : ui::CollectionView(frame)
    , mediaItems_(DataResult::create())
{
    ui::CollectionViewFlowLayout layout;
    layout.scrollDirection = ui::ScrollDirection::Horizontal;
    layout.itemSize = NewCropGridCell::sizeForCell();
    layout.minimumInteritemSpacing = 5;
    layout.minimumLineSpacing = 5;
    layout.sectionInset = {};
    setFlowLayout(layout);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBounces(false);
    setAlwaysBounceVertical(false);
    setBackgroundColor(ui::Color::clear());
}

void NewCropGridView::setupWithItems(const DataResultPtr& items)
{
    mediaItems_ = items ? items : DataResult::create();
    reloadData();
}

int NewCropGridView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(mediaItems_->getItemsCount());
}

std::shared_ptr<ui::CollectionViewCell> NewCropGridView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<NewCropGridCell>(
        view.dequeueReusableCell(NewCropGridCell::kReuseIdentifier, indexPath));
    auto item = mediaItems_->getItem(std::size_t(indexPath.row));
    if (item)
        item->setBool(indexPath.row == 0 && !hasWebImage_, MediaItem::kShowTips);
    cell->bindCellData(item, indexPath.row);
    return cell;
}

std::optional<ui::Size> NewCropGridView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return NewCropGridCell::sizeForCell();
}

void NewCropGridView::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    view.deselectItemAtIndexPath(indexPath, false);
    if (onTap_)
        onTap_(indexPath.row);
}
