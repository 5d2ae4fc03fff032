/*
 * Draws a centred row of dots and turns a tap into a step of one page. The current page is kept
 * within the page count, and is 0 when there are no pages.
 */
#include "PageControl.h"

#include "Painter.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kDot = 7;
constexpr double kGap = 9;

} // namespace

PageControl::PageControl()
{
    setOpaque(false);
}

PageControl::PageControl(const Rect& frame)
    : Control(frame)
{
    setOpaque(false);
}

std::string PageControl::debugState() const
{
    std::string s = View::debugState();
    return s + (s.empty() ? "" : " ") + "page=" + std::to_string(current_) + "/" + std::to_string(pages_);
}

void PageControl::setNumberOfPages(int pages)
{
    pages_ = std::max(0, pages);
    // Going from 5 pages to 3 while on page 4 lands on page 2.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    updateHidden();
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page)
{
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool on)
{
    hidesForSinglePage_ = on;
    updateHidden();
}

void PageControl::updateHidden()
{
    // With the option off, visibility is left as the caller set it.
    if (hidesForSinglePage_)
        setHidden(pages_ <= 1);
}

void PageControl::setPageIndicatorTintColor(const Color& c)
{
    dot_ = c;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& c)
{
    currentDot_ = c;
    setNeedsDisplay();
}

Size PageControl::sizeThatFits(Size) const
{
    // Three pages need 3 * 7 + 2 * 9 = 39 points of width.
    return { pages_ > 0 ? pages_ * kDot + (pages_ - 1) * kGap : 0, 37 };
}

void PageControl::endTracking(const Touch& touch)
{
    Point p = touch.locationIn(this);
    // A tap on the exact middle goes forward. A step past either end changes nothing and sends no
    // event.
    int next = p.x < bounds().midX() ? current_ - 1 : current_ + 1;
    if (next < 0 || next >= pages_)
        return;
    setCurrentPage(next);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void PageControl::draw(Painter& painter, const Rect&)
{
    Rect b = bounds();
    double width = sizeThatFits({}).width;
    double x = b.midX() - width / 2;
    for (int i = 0; i < pages_; ++i) {
        painter.fillEllipse({ x, b.midY() - kDot / 2, kDot, kDot }, i == current_ ? currentDot_ : dot_);
        x += kDot + kGap;
    }
}

} // namespace ui
