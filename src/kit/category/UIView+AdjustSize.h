#pragma once

#include "UIView+Misc.h"

// Sizes that follow other views.
namespace UIViewAdjustSize {

using UIViewMisc::setHeight;
using UIViewMisc::setWidth;

// Both views take the smaller of their y values and the larger of their heights.
void sameTopAndHeightOfView(ui::View& view, ui::View& other);
// height = the lowest bottom among the subviews that are shown and not of
// size (0, 0), plus `margin` (just the margin when there are none).
void heightFromSubViews(ui::View& view, double margin = 0);
inline void heightFromSubViewsWithBottomMargin(ui::View& view, double margin)
{
    heightFromSubViews(view, margin);
}

} // namespace UIViewAdjustSize
