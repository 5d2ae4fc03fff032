/*
 * Lays out a row of equally wide tab buttons and turns their taps into an index for the delegate.
 * A tap changes no selection here: the mark moves only when setSelectedTab is called, which then
 * updates every button's state. The frames are computed when the tabs are replaced and again on
 * each layout pass, so the row follows the bar's width.
 */
#include "BCTabBar.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/controller/BCTabBarDelegate.h"
#include "kit/controller/BCTabItem.h"

#include "platform/ui/ImageView.h"

#include <algorithm>

namespace {

ui::Color colorOf(const char* text)
{
    return UIColorORV::fromString(std::string(text)).value_or(ui::Color::black());
}

} // namespace

BCTabBar::BCTabBar(const ui::Rect& frame)
    : ui::View(frame)
{
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight | ui::FlexibleTopMargin);
    backgroundImage_ = ui::ImageView::create({ 0, 0, frame.width(), frame.height() });
    backgroundImage_->setBackgroundColor(colorOf("#f7f7f7"));
    backgroundImage_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    addSubview(backgroundImage_);
    line_ = ui::View::create({ 0, 0, frame.width(), 1 });
    line_->setBackgroundColor(colorOf("#b9b9b9"));
    line_->setAutoresizingMask(ui::FlexibleWidth);
    addSubview(line_);
}

void BCTabBar::setTabs(std::vector<std::shared_ptr<BCTabItem>> tabs)
{
    // The old buttons' handlers capture this bar, so they are taken off before the buttons are let
    // go.
    for (auto& old : tabs_) {
        old->removeFromSuperview();
        old->removeAllTargets();
    }
    if (selectedTab_ && std::find(tabs.begin(), tabs.end(), selectedTab_) == tabs.end())
        selectedTab_ = nullptr;
    tabs_ = std::move(tabs);
    for (auto& tab : tabs_) {
        // A raw pointer, because a shared one in the button's own handler would make the button
        // keep itself alive.
        const BCTabItem* raw = tab.get();
        tab->addTarget(ui::ControlEvent::TouchUpInside, [this, raw] { tabSelected(raw); });
    }
    placeTabs();
    setNeedsLayout();
}

void BCTabBar::tabSelected(const BCTabItem* tab)
{
    // The index is looked up at tap time, so it always refers to the current list.
    auto it = std::find_if(tabs_.begin(), tabs_.end(), [tab](auto& t) { return t.get() == tab; });
    if (it == tabs_.end())
        return;
    if (auto d = delegate())
        d->didSelectTabAtIndex(*this, unsigned(it - tabs_.begin()));
}

void BCTabBar::setSelectedTab(const std::shared_ptr<BCTabItem>& tab, bool)
{
    if (!tab || !tab->tabViewController() || tab == selectedTab_)
        return;
    selectedTab_ = tab;
    for (auto& t : tabs_)
        t->setSelected(t == tab);
}

void BCTabBar::placeTabs()
{
    if (tabs_.empty())
        return;
    // A bar 320 wide with 4 tabs gives each 80, and the third starts at 160.
    const double width = bounds().width() / double(tabs_.size());
    const double height = bounds().height();
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setFrame({ width * double(i), 0, width, height });
        if (tabs_[i]->superview() != this)
            addSubview(tabs_[i]);
    }
}

void BCTabBar::layoutSubviews()
{
    ui::View::layoutSubviews();
    placeTabs();
}
