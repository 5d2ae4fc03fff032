#include "PraiseGridView.h"

#include "PraiseGridCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<PraiseGridView> PraiseGridView::create(const ui::Rect& frame)
{
    auto grid = std::make_shared<PraiseGridView>(frame);
    grid->setUp();
    return grid;
}

PraiseGridView::PraiseGridView(const ui::Rect& frame)
    : ui::CollectionView(frame)
    , items_(DataItemArray::create())
{
}

void PraiseGridView::setUp()
{
    auto layout = flowLayout();
    layout.itemSize = PraiseGridCell::sizeForCell();
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 0;
    layout.sectionInset = {};
    setFlowLayout(layout);
    setBackgroundColor(*UIColorORV::fromString("efeff4"));
    setScrollEnabled(false);
    setBounces(false);
    auto self = os::sharedSelf(this);
    setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
    setCollectionDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
    registerCell(PraiseGridCell::kReuseIdentifier, [] { return std::make_shared<PraiseGridCell>(); });
}

double PraiseGridView::heightForCount(std::size_t count, double width)
{
    if (count == 0)
        return 0;
    const double perRow = std::max(1.0, std::floor(width / PraiseGridCell::sizeForCell().width));
    return PraiseGridCell::sizeForCell().height * std::ceil(double(count) / perRow) + 5;
}

double PraiseGridView::setPraise(const DataItemArrayPtr& praises)
{
    if (!praises || praises->isEmpty()) {
        items_ = DataItemArray::create();
        setHidden(true);
        return 0;
    }
    items_ = DataItemArray::create();
    items_->append(*praises);
    ui::View::animate(0.2, os::bindWeak(this, [](PraiseGridView& self) {
        self.autoAdjustGridHeight();
        self.reloadData();
    }));
    setHidden(false);
    return bounds().height();
}

void PraiseGridView::autoAdjustGridHeight()
{
    auto f = frame();
    f.size.height = heightForCount(items_->size(), f.width());
    setFrame(f);
}

int PraiseGridView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(items_->size());
}

std::shared_ptr<ui::CollectionViewCell> PraiseGridView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<PraiseGridCell>(
        view.dequeueReusableCell(PraiseGridCell::kReuseIdentifier, indexPath));
    cell->bindCellData(items_->getItem(std::size_t(indexPath.row)), indexPath.row);
    return cell;
}

std::optional<ui::Size> PraiseGridView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return PraiseGridCell::sizeForCell();
}
