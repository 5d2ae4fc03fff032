/*
 * Positions views by their frames, either one view against another or a group along one axis. The
 * group functions first filter out views that would show nothing, then measure the rest and move
 * them, leaving sizes alone. The four stacking and row functions differ just in axis and in where
 * the limit comes from, and share one layout routine. Results are coordinates in the parent's
 * space, so a group is expected to share one parent.
 */
#include "UIView+AdjustPosition.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <limits>

namespace UIViewAdjustPosition {

namespace {

// Keeps the input order, which becomes the layout order, and drops null entries. The raw pointers
// are valid while the caller's vector holds the views.
std::vector<ui::View*> visibleViews(const std::vector<std::shared_ptr<ui::View>>& views)
{
    std::vector<ui::View*> out;
    for (auto& v : views) {
        if (v && isVisibleForLayout(*v))
            out.push_back(v.get());
    }
    return out;
}

// Lays out along one axis; `vertical` picks y and heights, else x and widths.
bool spread(const std::vector<std::shared_ptr<ui::View>>& views, double padding, double maximum, bool vertical)
{
    auto shown = visibleViews(views);
    if (shown.empty())
        return false;
    auto extent = [&](ui::View* v) { return vertical ? v->frame().height() : v->frame().width(); };
    auto place = [&](ui::View* v, double at) {
        if (vertical)
            UIViewMisc::setTop(*v, at);
        else
            UIViewMisc::setLeft(*v, at);
    };
    double total = 0;
    for (auto* v : shown)
        total += extent(v);
    // An exact fit is refused too: padding 10 with extents of 80 in a maximum of 100 returns
    // false. Past this check the gaps below are positive.
    if (2 * padding + total >= maximum)
        return false;
    const double n = double(shown.size());
    // A single view has no gap, and the division by n - 1 below would be by zero, so it is centred
    // here and padding plays no further part.
    if (shown.size() == 1) {
        place(shown.front(), (maximum - total) / 2);
        return true;
    }
    double gap = (maximum - total - 2 * padding) / (n - 1);
    double start = padding;
    // Three views of 20 with padding 10: a maximum of 100 gives gap 10, so they start at 10, 40
    // and 70. A maximum of 200 gives 60, above the padding, so the free 140 is split into four
    // gaps of 35 and they start at 35, 90 and 145.
    if (gap > padding) {
        gap = (maximum - total) / (n + 1);
        start = gap;
    }
    double at = start;
    for (auto* v : shown) {
        place(v, at);
        at += extent(v) + gap;
    }
    return true;
}

} // namespace

void horizontalCenterInView(ui::View& view, const ui::View& other)
{
    setLeft(view, (other.frame().width() - view.frame().width()) / 2);
}

void verticalCenterInView(ui::View& view, const ui::View& other)
{
    setTop(view, (other.frame().height() - view.frame().height()) / 2);
}

bool isVisibleForLayout(const ui::View& view)
{
    const ui::Rect f = view.frame();
    if (view.isHidden() || f.height() < 0.1 || f.width() < 0.1 || view.alpha() < 0.05)
        return false;
    // An empty label or image view takes no slot, so its neighbours close up instead of leaving a
    // blank space.
    if (auto* label = dynamic_cast<const ui::Label*>(&view))
        return !label->text().empty();
    if (auto* image = dynamic_cast<const ui::ImageView*>(&view))
        return image->image() != nullptr;
    return true;
}

bool makeSubviewsVerticalCenter(const ui::View& container, const std::vector<std::shared_ptr<ui::View>>& views)
{
    auto shown = visibleViews(views);
    if (shown.empty())
        return false;
    double top = std::numeric_limits<double>::max(), bottom = std::numeric_limits<double>::lowest();
    for (auto* v : shown) {
        top = std::min(top, v->frame().y());
        bottom = std::max(bottom, v->frame().y() + v->frame().height());
    }
    // One offset for the whole group keeps the distances between views. Views spanning 10 to 60 in
    // a container 100 high get (100 - 50) / 2 - 10 = 15 and then span 25 to 75.
    const double offset = (container.frame().height() - (bottom - top)) / 2 - top;
    if (offset != 0) {
        for (auto* v : shown)
            UIViewMisc::addTop(*v, offset);
    }
    return true;
}

bool verticalCenterWithSubviews(const std::vector<std::shared_ptr<ui::View>>& views, double padding, double maxHeight)
{
    return spread(views, padding, maxHeight, true);
}

bool verticalCenterWithSubviews(
    const ui::View& container, const std::vector<std::shared_ptr<ui::View>>& views, double padding)
{
    return spread(views, padding, container.frame().height(), true);
}

bool horizontalCenterWithSubviews(const std::vector<std::shared_ptr<ui::View>>& views, double padding, double maxWidth)
{
    return spread(views, padding, maxWidth, false);
}

bool horizontalCenterWithSubviews(
    const ui::View& container, const std::vector<std::shared_ptr<ui::View>>& views, double padding)
{
    return spread(views, padding, container.frame().width(), false);
}

} // namespace UIViewAdjustPosition
