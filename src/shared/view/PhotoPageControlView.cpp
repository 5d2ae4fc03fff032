#include "PhotoPageControlView.h"

#include "PhotoPageCell.h"
#include "PhotoPageControlViewDelegate.h"
#include "PhotoPageView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ViewTimer.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<PhotoPageControlView> PhotoPageControlView::create(const ui::Rect& frame)
{
    auto banner = std::make_shared<PhotoPageControlView>();
    banner->setUp(frame.origin);
    return banner;
}

PhotoPageControlView::PhotoPageControlView()
    : dataItems_(DataItemArray::create())
{
}

PhotoPageControlView::~PhotoPageControlView()
{
    stopTimer();
}

void PhotoPageControlView::setUp(const ui::Point& origin)
{
    const auto size = PhotoPageCell::sizeForCell();
    setFrame({ origin.x, origin.y, size.width, size.height });
    photoView_ = PhotoPageView::create({ 0, 0, size.width, size.height });
    photoView_->setCollectionDelegate(os::sharedSelf(this));
    addSubview(photoView_);

    photoPageControl_ = std::make_shared<ui::PageControl>(ui::Rect { 0, size.height - 10 - 6, size.width, 6 });
    photoPageControl_->setUserInteractionEnabled(false);
    photoPageControl_->setHidden(true);
    addSubview(photoPageControl_);

    setupData(DataValue());
    startTimer();
}

void PhotoPageControlView::setupData(const DataValue& data)
{
    DataItemArrayPtr items;
    if (const auto* list = std::get_if<DataItemArrayPtr>(&data.variant()); list && *list && !(*list)->isEmpty())
        items = *list;
    if (!items) {
        items = DataItemArray::create();
        items->addObject(DataItem::create());
    }
    const int pages = int(items->size());
    photoPageControl_->setHidden(pages < 2);
    if (pages >= 2) {
        photoPageControl_->setNumberOfPages(pages);
        photoPageControl_->setCurrentPage(0);
        auto f = photoPageControl_->frame();
        f.size.width = frame().size.width;
        photoPageControl_->setFrame(f);
    }
    dataItems_ = items;
    photoView_->setupData(items);
    photoView_->setContentOffset({ 0, 0 });
}

void PhotoPageControlView::startTimer()
{
    stopTimer();
    timer_ = ui::ViewTimer::start(
        *this, kPageInterval, os::bindWeak(this, [](PhotoPageControlView& self) { self.nextPage(); }));
}

void PhotoPageControlView::stopTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_ = nullptr;
}

void PhotoPageControlView::nextPage()
{
    const int pages = int(dataItems_->size());
    if (pages == 0)
        return;
    int page = photoPageControl_->currentPage() + 1;
    if (page >= pages)
        page = 0;
    photoView_->setContentOffset({ page * photoView_->frame().size.width, 0 });
    photoPageControl_->setCurrentPage(page);
}

void PhotoPageControlView::syncPageControl()
{
    const double width = photoView_->frame().size.width;
    const int pages = int(dataItems_->size());
    if (width <= 0 || pages == 0)
        return;
    const int page = std::clamp(int(std::floor(photoView_->contentOffset().x / width)), 0, pages - 1);
    photoPageControl_->setCurrentPage(page);
}

void PhotoPageControlView::scrollViewWillBeginDragging(ui::ScrollView&)
{
    stopTimer();
}

void PhotoPageControlView::scrollViewDidEndDragging(ui::ScrollView&, bool)
{
    syncPageControl();
    startTimer();
}

void PhotoPageControlView::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    syncPageControl();
}

void PhotoPageControlView::scrollViewDidEndScrollingAnimation(ui::ScrollView&)
{
    syncPageControl();
}

void PhotoPageControlView::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    view.deselectItemAtIndexPath(indexPath, false);
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    delegate->onTapPageControlView(*this, indexPath.row, dataItems_->getItem(std::size_t(indexPath.row)));
}
