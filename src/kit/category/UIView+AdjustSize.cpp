/*
 * Derives one view's vertical extent from others, writing through the frame setters so x and width
 * stay as they are.
 */
#include "UIView+AdjustSize.h"

#include <algorithm>

namespace UIViewAdjustSize {

void sameTopAndHeightOfView(ui::View& view, ui::View& other)
{
    // Both results are worked out before the loop writes, since changing one view first would
    // alter the input for the other.
    const double top = std::min(view.frame().y(), other.frame().y());
    const double height = std::max(view.frame().height(), other.frame().height());
    for (ui::View* v : { &view, &other }) {
        UIViewMisc::setTop(*v, top);
        UIViewMisc::setHeight(*v, height);
    }
}

void heightFromSubViews(ui::View& view, double margin)
{
    // Starting from 0 means subviews that end above the view's top edge cannot make the height
    // smaller than the margin.
    double bottom = 0;
    for (auto& sub : view.subviews()) {
        const ui::Rect f = sub->frame();
        if (sub->isHidden() || (f.width() == 0 && f.height() == 0))
            continue;
        bottom = std::max(bottom, f.y() + f.height());
    }
    UIViewMisc::setHeight(view, bottom + margin);
}

} // namespace UIViewAdjustSize
