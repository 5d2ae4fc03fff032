/*
 * Computes a view's position from the frame of a neighbour and writes it once per call. Frames are
 * read at that moment, so later moves of the neighbour are not followed, and a chain of views has
 * to be placed starting from the one the others depend on.
 */
#include "UIView+Sibling.h"

#include "UIView+Misc.h"

namespace UIViewSibling {

namespace {

void matchVertical(ui::View& view, const ui::View& other)
{
    UIViewMisc::setTop(view, other.frame().y());
    UIViewMisc::setHeight(view, other.frame().height());
}

} // namespace

void bottomOfView(ui::View& view, const ui::View* other, double margin)
{
    if (other)
        UIViewMisc::setTop(view, other->frame().y() + other->frame().height() + margin);
}

void leftOfView(ui::View& view, const ui::View* other, double margin, bool sameVertical)
{
    if (!other)
        return;
    // The view's own width counts, so set it first: other at x 200, width 50 and margin 10 give x
    // = 140.
    UIViewMisc::setLeft(view, other->frame().x() - view.frame().width() - margin);
    if (sameVertical)
        matchVertical(view, *other);
}

void rightOfView(ui::View& view, const ui::View* other, double margin, bool sameVertical)
{
    if (!other)
        return;
    UIViewMisc::setLeft(view, other->frame().x() + other->frame().width() + margin);
    if (sameVertical)
        matchVertical(view, *other);
}

void sameHorizontalMidLineOfView(ui::View& view, const ui::View& other)
{
    // With the other at y 100 and height 40, a view 20 high lands at y 110.
    UIViewMisc::setTop(view, other.frame().y() + (other.frame().height() - view.frame().height()) / 2);
}

} // namespace UIViewSibling
