#pragma once

namespace ui {
class ScrollView;
}

// Sideways paging of a scroll view, one frame width per page.
namespace UIScrollViewHorizontalPager {

// Scrolls so that page `index` (index x frame width, 0, frame width, frame height) is visible.
void scrollToHorizontalPageIndex(ui::ScrollView& scrollView, int index, bool animated = true);
// floor((content offset x + 1) / frame width); 0 for a view without width.
int getHorizontalPageIndex(const ui::ScrollView& scrollView);

} // namespace UIScrollViewHorizontalPager
