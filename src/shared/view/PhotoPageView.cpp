#include "PhotoPageView.h"

#include "PhotoPageCell.h"

#include "kit/data/model/DataResult.h"

std::shared_ptr<PhotoPageView> PhotoPageView::create(const ui::Rect& frame)
{
    auto strip = std::make_shared<PhotoPageView>(frame);
    strip->setDataSource(strip);
    strip->registerCell(PhotoPageCell::kReuseIdentifier, [] { return std::make_shared<PhotoPageCell>(); });
    return strip;
}

PhotoPageView::PhotoPageView(const ui::Rect& frame)
    : ui::CollectionView(frame)
    , photoItems_(DataResult::create())
{
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = PhotoPageCell::sizeForCell();
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 0;
    layout.scrollDirection = ui::ScrollDirection::Horizontal;
    setFlowLayout(layout);
    setPagingEnabled(true);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setBackgroundColor(ui::Color::clear());
}

void PhotoPageView::setupData(const DataItemArrayPtr& items)
{
    photoItems_->clear();
    photoItems_->appendDataItemArray(items);
    reloadData();
}

int PhotoPageView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(photoItems_->getItemsCount());
}

std::shared_ptr<ui::CollectionViewCell> PhotoPageView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell
        = std::static_pointer_cast<PhotoPageCell>(view.dequeueReusableCell(PhotoPageCell::kReuseIdentifier, indexPath));
    cell->bindCellData(*this, photoItems_->getItem(std::size_t(indexPath.row)), indexPath.row);
    return cell;
}
