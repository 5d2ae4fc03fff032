#include "CheckGridView.h"

#include "CheckGirdViewCell.h"

#include "platform/os/WeakSelf.h"

std::shared_ptr<CheckGridView> CheckGridView::create(const ui::Rect& frame)
{
    auto grid = std::make_shared<CheckGridView>(frame);
    grid->setUp();
    return grid;
}

CheckGridView::CheckGridView(const ui::Rect& frame)
    : ui::CollectionView(frame)
{
}

void CheckGridView::setUp()
{
    auto layout = flowLayout();
    layout.itemSize = CheckGirdViewCell::sizeForCell();
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = { 5, 10, 5, 10 };
    setFlowLayout(layout);
    setScrollEnabled(false);
    auto self = os::sharedSelf(this);
    setDataSource(self);
    setCollectionDelegate(self);
    registerCell(CheckGirdViewCell::kReuseIdentifier, [] { return std::make_shared<CheckGirdViewCell>(); });
}

int CheckGridView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(kTitles.size());
}

std::shared_ptr<ui::CollectionViewCell> CheckGridView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<CheckGirdViewCell>(
        view.dequeueReusableCell(CheckGirdViewCell::kReuseIdentifier, indexPath));
    if (indexPath.row >= 0 && std::size_t(indexPath.row) < kTitles.size())
        cell->bindTitle(kTitles[std::size_t(indexPath.row)]);
    return cell;
}

std::optional<ui::Size> CheckGridView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return CheckGirdViewCell::sizeForCell();
}

void CheckGridView::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    view.deselectItemAtIndexPath(indexPath, false);
    if (onTap_)
        onTap_(indexPath.row);
}
