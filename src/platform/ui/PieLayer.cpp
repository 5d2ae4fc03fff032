/*
 * Lays out, draws and hit-tests the slices of a pie or ring. Drawing and hit testing both take
 * each slice's place from geometryOf, which derives it from the current values on every call, so
 * the two agree as long as they are given the same bounds. Slices without a positive value take no
 * angle and are skipped in both.
 */
#include "PieLayer.h"

#include "Font.h"
#include "Painter.h"
#include "Path.h"
#include "TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr double kTopAngle = -std::numbers::pi / 2;
constexpr double kFullTurn = 2 * std::numbers::pi;

} // namespace

double PieLayer::total() const
{
    double sum = 0;
    // Negative values count as 0 here and in geometryOf, so the angles add up to one full turn.
    for (auto& slice : slices_)
        sum += std::max(0.0, slice.value);
    return sum;
}

std::optional<PieLayer::Geometry> PieLayer::geometryOf(std::size_t index, const Rect& bounds) const
{
    double sum = total();
    if (index >= slices_.size() || sum <= 0 || slices_[index].value <= 0)
        return std::nullopt;
    double before = 0;
    for (std::size_t i = 0; i < index; ++i)
        before += std::max(0.0, slices_[i].value);
    Geometry g;
    // With values 1, 1 and 2 the third slice has 2 of 4 before it: it starts at -pi/2 + pi = pi/2
    // and ends at 3pi/2, filling the left half.
    g.start = kTopAngle + kFullTurn * before / sum;
    g.end = g.start + kFullTurn * slices_[index].value / sum;
    g.radius = std::min(maxRadius_, std::min(bounds.size.width, bounds.size.height) / 2);
    double mid = (g.start + g.end) / 2;
    Point c = bounds.center();
    double offset = slices_[index].centerOffset;
    g.center = { c.x + offset * std::cos(mid), c.y + offset * std::sin(mid) };
    return g;
}

std::optional<std::size_t> PieLayer::pieceAtPoint(Point point, const Rect& bounds) const
{
    for (std::size_t i = 0; i < slices_.size(); ++i) {
        auto g = geometryOf(i, bounds);
        if (!g)
            continue;
        // Measured from the slice's own centre, which its offset may have moved away from the
        // middle of the bounds.
        double dx = point.x - g->center.x;
        double dy = point.y - g->center.y;
        double distance = std::hypot(dx, dy);
        if (distance > g->radius || distance < minRadius_)
            continue;
        // Angles measured from twelve o'clock, as the slices are laid out.
        double angle = std::atan2(dy, dx);
        // atan2 yields -pi to pi, but slices run from -pi/2 to 3pi/2. A point up and to the left
        // at -3pi/4 becomes 5pi/4 and can then match.
        while (angle < kTopAngle)
            angle += kFullTurn;
        while (angle >= kTopAngle + kFullTurn)
            angle -= kFullTurn;
        if (angle >= g->start && angle < g->end)
            return i;
    }
    return std::nullopt;
}

void PieLayer::draw(Painter& painter, const Rect& bounds) const
{
    for (std::size_t i = 0; i < slices_.size(); ++i) {
        auto g = geometryOf(i, bounds);
        if (!g)
            continue;
        Path path;
        if (minRadius_ > 0) {
            path.addArc(g->center, g->radius, g->start, g->end, true);
            // The inner edge runs back from end to start, so the outline goes round the ring piece
            // instead of crossing it.
            path.addArc(g->center, minRadius_, g->end, g->start, false);
        } else {
            path.moveTo(g->center);
            path.addArc(g->center, g->radius, g->start, g->end, true);
        }
        path.close();
        painter.fillPath(path, slices_[i].color);
    }
    if (!showTitles_)
        return;
    Font font = Font::systemFont(12);
    // Titles get a pass of their own after all slices are filled, so that no later slice covers an
    // earlier title.
    for (std::size_t i = 0; i < slices_.size(); ++i) {
        auto g = geometryOf(i, bounds);
        if (!g || slices_[i].title.empty())
            continue;
        double mid = (g->start + g->end) / 2;
        // A ring's title sits midway between its edges; a full pie's is pushed outwards, where the
        // slice is wider: radius 100 gives 50 + 16.7 = 66.7.
        double at = (g->radius + minRadius_) / 2 + (minRadius_ > 0 ? 0 : g->radius / 6);
        Point p { g->center.x + at * std::cos(mid), g->center.y + at * std::sin(mid) };
        Size size = TextMetrics::size(slices_[i].title, font);
        painter.drawText(slices_[i].title, { p.x - size.width / 2, p.y - size.height / 2, size.width + 1, size.height },
            font, Color::white());
    }
}

} // namespace ui
