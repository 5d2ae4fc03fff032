#include "ImageMultiGridView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/WeakSelf.h"
#include "shared/datamodel/MediaItem.h"

#include <algorithm>

std::shared_ptr<ImageMultiGridView> ImageMultiGridView::create(const ui::Rect& frame)
{
    auto strip = std::make_shared<ImageMultiGridView>(frame);
    strip->setDataSource(strip);
    strip->setCollectionDelegate(strip);
    strip->registerCell(ImageTakeGridCell::kReuseIdentifier, [] { return std::make_shared<ImageTakeGridCell>(); });
    return strip;
}

ImageMultiGridView::ImageMultiGridView(const ui::Rect& frame)
    : ui::CollectionView(frame)
    , mediaItems_(DataResult::create())
{
    ui::CollectionViewFlowLayout layout;
    layout.scrollDirection = ui::ScrollDirection::Horizontal;
    layout.itemSize = ImageTakeGridCell::sizeForCell();
    layout.minimumInteritemSpacing = 5;
    layout.minimumLineSpacing = 5;
    layout.sectionInset = { 5, 5, 0, 5 };
    setFlowLayout(layout);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBounces(false);
    setBackgroundColor(ui::Color::white());
}

void ImageMultiGridView::setupWithItems(const DataResultPtr& items)
{
    mediaItems_ = items ? items : DataResult::create();
    reloadData();
}

void ImageMultiGridView::scrollToEndIfNeeded()
{
    layoutIfNeeded();
    const double overflow = contentSize().width - frame().width();
    if (overflow > 0)
        setContentOffset({ overflow, contentOffset().y }, false);
}

void ImageMultiGridView::selectItem(const DataItemPtr& item, int type)
{
    if (auto delegate = selectDelegate_.lock())
        delegate->selectItem(item, type);
}

int ImageMultiGridView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(mediaItems_->getItemsCount());
}

std::shared_ptr<ui::CollectionViewCell> ImageMultiGridView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<ImageTakeGridCell>(
        view.dequeueReusableCell(ImageTakeGridCell::kReuseIdentifier, indexPath));
    auto item = mediaItems_->getItem(std::size_t(indexPath.row));
    if (item)
        item->setBool(indexPath.row == 0 && !hasWebImage_, MediaItem::kShowTips);
    cell->setDelegate(os::sharedSelf(this));
    cell->bindCellData(item, indexPath.row);
    return cell;
}

std::optional<ui::Size> ImageMultiGridView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return ImageTakeGridCell::sizeForCell();
}
