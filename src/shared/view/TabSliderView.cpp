#include "TabSliderView.h"

#include "TabSliderItem.h"
#include "TabSliderViewDelegate.h"

#include "kit/category/UIColor+ORV.h"
#include "platform/os/WeakSelf.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kSlideSeconds = 0.1;

std::shared_ptr<ui::View> barLine(double width, const char* colour)
{
    auto line = ViewUtil::lineGrayHorizontal(width);
    line->setFrame({ 0, TabSliderView::kHeight - TabSliderView::kLineHeight, width, TabSliderView::kLineHeight });
    line->setBackgroundColor(*UIColorORV::fromString(colour));
    return line;
}

} // namespace

TabSliderView::TabSliderView(const ui::Rect&)
    : ui::View({ 0, 0, ui::Screen::kWidth, kHeight })
{
    bottomLine_ = barLine(ui::Screen::kWidth, "#90DDDDDD");
    addSubview(bottomLine_);
    sliderLine_ = barLine(ui::Screen::kWidth, "#00D186");
    addSubview(sliderLine_);
}

std::shared_ptr<TabSliderView> TabSliderView::create(const ui::Rect& frame)
{
    return std::make_shared<TabSliderView>(frame);
}

void TabSliderView::setTitleArr(const std::vector<std::string>& titles)
{
    titleArr_ = titles.empty() ? std::vector<std::string> { kDefaultTitle } : titles;
    for (auto& item : tabViewArr_)
        item->removeFromSuperview();
    tabViewArr_.clear();
    if (tabIndex_ < 0 || tabIndex_ >= int(titleArr_.size()))
        tabIndex_ = 0;

    double width = bounds().size.width / double(titleArr_.size());
    double height = bounds().size.height;
    for (std::size_t i = 0; i < titleArr_.size(); ++i) {
        auto item = TabSliderItem::create({ double(i) * width, 0, width, height });
        auto weakSelf = os::weakSelf(this);
        std::weak_ptr<TabSliderItem> weakItem = item;
        item->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weakSelf, weakItem](auto&) {
            auto self = weakSelf.lock();
            auto tapped = weakItem.lock();
            if (self && tapped)
                self->onTabTaped(*tapped);
        }));
        item->setText(titleArr_[i]);
        item->setTag(int(i));
        addSubview(item);
        tabViewArr_.push_back(item);
    }

    auto& chosen = tabViewArr_[std::size_t(tabIndex_)];
    ui::View::animate(kSlideSeconds, [&] {
        chosen->setHighlighted(true);
        moveSliderTo(*chosen);
    });
    bringSubviewToFront(bottomLine_.get());
    bringSubviewToFront(sliderLine_.get());
}

void TabSliderView::setTabIndex(int index)
{
    if (index < 0 || index >= int(tabViewArr_.size()))
        return;
    tabIndex_ = index;
    for (auto& item : tabViewArr_)
        item->setHighlighted(item->tag() == index);
    auto& chosen = tabViewArr_[std::size_t(index)];
    ui::View::animate(kSlideSeconds, [&] {
        ui::Rect frame = sliderLine_->frame();
        frame.origin.x = chosen->frame().origin.x;
        sliderLine_->setFrame(frame);
    });
}

void TabSliderView::onTabTaped(TabSliderItem& item)
{
    int index = item.tag();
    if (index == tabIndex_)
        return;
    setTabIndex(index);
    if (auto delegate = delegate_.lock())
        delegate->tabSliderView(*this, index);
}

void TabSliderView::moveSliderTo(const TabSliderItem& item)
{
    ui::Rect frame = sliderLine_->frame();
    frame.origin.x = item.frame().origin.x;
    frame.size.width = item.frame().size.width;
    sliderLine_->setFrame(frame);
}
