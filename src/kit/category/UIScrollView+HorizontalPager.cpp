/*
 * Turns a page number into a horizontal scroll and an offset back into a page number, taking the
 * view's current frame width as the page size both ways.
 */
#include "UIScrollView+HorizontalPager.h"

#include "platform/ui/ScrollView.h"

#include <cmath>

namespace UIScrollViewHorizontalPager {

void scrollToHorizontalPageIndex(ui::ScrollView& scrollView, int index, bool animated)
{
    const ui::Rect f = scrollView.frame();
    scrollView.scrollRectToVisible({ index * f.width(), 0, f.width(), f.height() }, animated);
}

int getHorizontalPageIndex(const ui::ScrollView& scrollView)
{
    const double w = scrollView.frame().width();
    if (w <= 0)
        return 0;
    // The extra point absorbs an offset just short of a page edge: with width 320, x = 639.5 gives
    // 640.5 / 320, hence page 2.
    return int(std::floor((scrollView.contentOffset().x + 1) / w));
}

} // namespace UIScrollViewHorizontalPager
