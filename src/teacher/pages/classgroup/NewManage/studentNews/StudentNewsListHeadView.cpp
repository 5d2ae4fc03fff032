#include "StudentNewsListHeadView.h"

#include "StudentNewsDetailViewController.h"
#include "StudentPageControl.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerRectangleLoader.h"
#include "platform/os/WeakSelf.h"
#include "shared/image/ImageClassGroup.h"
#include "shared/image/ImageCommon.h"

#include "platform/os/Environment.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewTimer.h"
#include "shared/util/SharedPages.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kDotsWidth = 100;
constexpr double kDotsHeight = 10;
constexpr double kDotsAboveBottom = 20;

// The record's id read as an integer and written back in decimal, as the
// news detail takes it.
std::string decimalId(const std::string& text)
{
    return std::to_string(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace

std::shared_ptr<StudentNewsListHeadView> StudentNewsListHeadView::initWithFrame(const ui::Rect& frame)
{
    auto view = std::make_shared<StudentNewsListHeadView>(frame);
    view->setUp();
    return view;
}

StudentNewsListHeadView::StudentNewsListHeadView(const ui::Rect& frame)
    : ui::View(frame)
    , dataItemArr_(DataItemArray::create())
{
}

StudentNewsListHeadView::~StudentNewsListHeadView()
{
    stopTimer();
}

void StudentNewsListHeadView::setUp()
{
    const auto size = frame().size;
    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect { 0, 0, size.width, size.height });
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setContentSize(size);
    scrollView_->setDelegate(os::sharedSelf(this));
    addSubview(scrollView_);

    bottomView_ = ui::ImageView::create({ 0, size.height / 2, size.width, size.height / 2 });
    // The shade is a vertical gradient: it stretches across the band.
    if (auto shade = ImageClassGroup::classring_news_pic_bg())
        bottomView_->setImage(shade->resizable({ 1, 1, 1, 1 }));
    bottomView_->setHidden(hiddenBottom_);
    addSubview(bottomView_);

    pageControl_ = std::make_shared<StudentPageControl>(
        ui::Rect { (size.width - kDotsWidth) / 2, size.height - kDotsAboveBottom, kDotsWidth, kDotsHeight });
    pageControl_->addTarget(ui::ControlEvent::ValueChanged, os::bindWeak(this, [](StudentNewsListHeadView& self) {
        self.currentPage_ = self.pageControl_->currentPage();
        self.pageControlAction();
    }));
    addSubview(pageControl_);

    createImageViewWithIndex(0, nullptr);
    setupTimer();
}

void StudentNewsListHeadView::setDataItemArr(const DataItemArrayPtr& items)
{
    dataItemArr_ = items ? items : DataItemArray::create();
    const int count = int(dataItemArr_->size());
    const auto size = frame().size;
    pageControl_->setNumberOfPages(count);
    pageControl_->setCurrentPage(0);
    currentPage_ = 0;
    scrollView_->setContentSize({ count * size.width, size.height });
    removePages();
    for (int i = 0; i < count; ++i)
        createImageViewWithIndex(i, dataItemArr_->getItem(std::size_t(i)));
    bringSubviewToFront(bottomView_.get());
    bringSubviewToFront(pageControl_.get());
}

void StudentNewsListHeadView::setHiddenBottom(bool hidden)
{
    hiddenBottom_ = hidden;
    if (bottomView_)
        bottomView_->setHidden(hidden);
}

void StudentNewsListHeadView::removePages()
{
    std::vector<std::shared_ptr<ui::View>> pages;
    for (auto& sub : scrollView_->subviews()) {
        if (std::dynamic_pointer_cast<ui::ImageView>(sub))
            pages.push_back(sub);
    }
    for (auto& page : pages)
        page->removeFromSuperview();
}

void StudentNewsListHeadView::createImageViewWithIndex(int index, const DataItemPtr& item)
{
    const auto size = frame().size;
    auto page = ui::ImageView::create({ index * size.width, 0, size.width, size.height });
    page->setContentMode(ui::ContentMode::ScaleToFill);

    auto title = ui::Label::create({ 50, size.height / 3 * 2, size.width - 100, 30 });
    title->setFont(ui::Font::systemFont(16));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setTextColor(ui::Color::hex(0xFFFFFF));
    title->setHidden(hiddenBottom_);
    if (item && !hiddenBottom_)
        title->setText(item->getString("title"));
    page->addSubview(title);

    if (!item) {
        page->setImage(ImageCommon::placeholder_index());
    } else {
        ImageMaxInnerRectangleLoader::loaderWithRatio(size.width / size.height)
            ->load(item->getString("imgUrl"))
            .placeholder(ImageCommon::placeholder_index())
            .error(ImageCommon::placeholder_index())
            .into(page);
        if (!item->getString("id").empty()) {
            const int tag = index + kPageTagBase;
            page->setTag(tag);
            page->setUserInteractionEnabled(true);
            page->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(os::bindWeak(
                this, [tag](StudentNewsListHeadView& self, ui::GestureRecognizer&) { self.tapAction(tag); })));
        }
    }
    scrollView_->addSubview(page);
}

void StudentNewsListHeadView::tapAction(int tag)
{
    const int index = tag - kPageTagBase;
    if (index < 0 || std::size_t(index) >= dataItemArr_->size())
        return;
    auto item = dataItemArr_->getItem(std::size_t(index));
    if (!item)
        return;
    if (hiddenBottom_) {
        SharedPages::links().showPhotos(ControllerPresenter::presenterFor(*this), dataItemArr_, index);
        return;
    }
    StudentNewsDetailViewController::openStudentNewsDetailViewControllerWithId(
        ControllerPresenter::presenterFor(*this), decimalId(item->getString("id")));
}

void StudentNewsListHeadView::setupTimer()
{
    stopTimer();
    timer_ = ui::ViewTimer::start(
        *this, kPageInterval, os::bindWeak(this, [](StudentNewsListHeadView& self) { self.runTimePage(); }));
}

void StudentNewsListHeadView::stopTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_ = nullptr;
}

void StudentNewsListHeadView::runTimePage()
{
    int next = currentPage_ + 1;
    if (next > int(dataItemArr_->size()) - 1)
        next = 0;
    currentPage_ = next;
    pageControl_->setCurrentPage(next);
    pageControlAction();
}

void StudentNewsListHeadView::pageControlAction()
{
    const double y = scrollView_->contentOffset().y;
    scrollView_->setContentOffset({ currentPage_ * frame().size.width, y });
}

void StudentNewsListHeadView::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    const double width = frame().size.width;
    if (width <= 0)
        return;
    currentPage_ = int(std::trunc(scrollView.contentOffset().x / width));
    if (currentPage_ >= 0 && currentPage_ < pageControl_->numberOfPages())
        pageControl_->setCurrentPage(currentPage_);
}

void StudentNewsListHeadView::scrollViewWillBeginDragging(ui::ScrollView&)
{
    stopTimer();
}

void StudentNewsListHeadView::scrollViewDidEndDragging(ui::ScrollView&, bool)
{
    setupTimer();
}
