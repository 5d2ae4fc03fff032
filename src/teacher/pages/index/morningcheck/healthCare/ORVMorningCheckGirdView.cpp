#include "ORVMorningCheckGirdView.h"

#include "ORVMorningCheckGirdViewCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/WeakSelf.h"

std::shared_ptr<ORVMorningCheckGirdView> ORVMorningCheckGirdView::create(const ui::Rect& frame)
{
    auto grid = std::make_shared<ORVMorningCheckGirdView>(frame);
    grid->setUp();
    return grid;
}

ORVMorningCheckGirdView::ORVMorningCheckGirdView(const ui::Rect& frame)
    : ui::CollectionView(frame)
    , gridData_(DataResult::create())
{
}

void ORVMorningCheckGirdView::setUp()
{
    auto layout = flowLayout();
    layout.itemSize = ORVMorningCheckGirdViewCell::sizeForCell();
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.sectionInset = { 5, 5, 5, 5 };
    setFlowLayout(layout);
    setBackgroundColor(ui::Color::white());
    setScrollEnabled(true);
    auto self = os::sharedSelf(this);
    setDataSource(self);
    setCollectionDelegate(self);
    registerCell(
        ORVMorningCheckGirdViewCell::kReuseIdentifier, [] { return std::make_shared<ORVMorningCheckGirdViewCell>(); });
}

void ORVMorningCheckGirdView::setupData(const DataItemArrayPtr& list)
{
    if (!list || list->size() == 0)
        return;
    gridData_->clear();
    gridData_->appendDataItemArray(list);
    ui::View::animate(0.2, os::bindWeak(this, [](ORVMorningCheckGirdView& self) { self.reloadData(); }));
}

int ORVMorningCheckGirdView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(gridData_->getItemsCount());
}

std::shared_ptr<ui::CollectionViewCell> ORVMorningCheckGirdView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<ORVMorningCheckGirdViewCell>(
        view.dequeueReusableCell(ORVMorningCheckGirdViewCell::kReuseIdentifier, indexPath));
    cell->gridView(*this, gridData_->getItem(std::size_t(indexPath.row)), indexPath.row);
    return cell;
}

std::optional<ui::Size> ORVMorningCheckGirdView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return ORVMorningCheckGirdViewCell::sizeForCell();
}

void ORVMorningCheckGirdView::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    view.deselectItemAtIndexPath(indexPath, false);
    if (onTap_)
        onTap_(indexPath.row);
}
