/*
 * Lays out one button per title in a single row and reports taps to a delegate by index.
 * `setTitles` rebuilds the whole row, and each button carries its position both as its tag and in
 * its tap callback. With no live delegate a tap is dropped.
 */
#include "ButtonGroupView.h"

#include "ButtonGroupDelegate.h"
#include "ButtonGroupItem.h"

#include "kit/category/NSString+Conversion.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Screen.h"
#include "shared/util/ViewUtil.h"

ButtonGroupView::ButtonGroupView()
    : ui::View({ 0, 0, ui::Screen::kWidth, 44 })
{
    topLine_ = ViewUtil::lineGrayHorizontal(ui::Screen::kWidth);
    topLine_->setBackgroundColor(NSStringConversion::toColor("#90BBBBBB"));
    topLine_->setHidden(true);
    addSubview(topLine_);
}

std::shared_ptr<ButtonGroupView> ButtonGroupView::create()
{
    return std::make_shared<ButtonGroupView>();
}

void ButtonGroupView::setTitles(const std::vector<std::string>& titles)
{
    // The fallback title keeps the divisor below at 1 or more.
    titles_ = titles.empty() ? std::vector<std::string> { "标题" } : titles;
    // Clearing `items_` alone would leave the old buttons on screen as subviews.
    for (auto& item : items_)
        item->removeFromSuperview();
    items_.clear();

    // Four titles in a width of 320 give buttons 80 wide, at 0, 80, 160 and 240.
    double width = bounds().size.width / double(titles_.size());
    double height = bounds().size.height;
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        auto item = ButtonGroupItem::initWithFrame({ width * double(i), 0, width, height });
        item->setText(titles_[i]);
        item->setTag(int(i));
        item->setOnTap(os::bindWeak(this, [i](ButtonGroupView& self) { self.itemTapped(int(i)); }));
        addSubview(item);
        items_.push_back(item);
    }
    topLine_->setHidden(false);
    // The buttons were added after the line and start at the same top edge, so the line is raised
    // above them.
    bringSubviewToFront(topLine_.get());
}

void ButtonGroupView::setTextColor(const ui::Color& color)
{
    // New buttons start out black, so a custom colour has to be applied again after each
    // `setTitles`.
    for (auto& item : items_)
        item->setTextColor(color);
}

std::optional<std::string> ButtonGroupView::getTitle(int index) const
{
    if (index < 0 || std::size_t(index) >= titles_.size())
        return std::nullopt;
    return titles_[std::size_t(index)];
}

void ButtonGroupView::itemTapped(int index)
{
    if (auto d = delegate())
        d->buttonGroupView(*this, index);
}
