/*
 * Builds outlines as a flat list of move, line, curve and close elements, and answers from that
 * list what box it fills and whether a point lies inside. The static makers start an empty path
 * and call the matching add method, which appends through moveTo, lineTo, cubicTo and close, so
 * arcs, rounded corners and ellipses are stored as cubic curves. Angles grow from the positive x
 * axis towards positive y, which is clockwise where y points down. The hit test flattens the
 * curves anew on each call and keeps nothing between calls.
 */
#include "Path.h"

#include <cmath>
#include <numbers>

namespace ui {

namespace {

// Distance from the end of a quarter arc to its control point, as a fraction of the radius, at
// which a cubic closely follows a circle. It equals 4/3 * tan(pi/8), the factor addArc works out
// for a 90 degree step.
constexpr double kKappa = 0.5522847498;

} // namespace

Path Path::rect(const Rect& r)
{
    Path p;
    p.addRect(r);
    return p;
}

Path Path::roundedRect(const Rect& r, double radius)
{
    Path p;
    p.addRoundedRect(r, radius);
    return p;
}

Path Path::ellipse(const Rect& r)
{
    Path p;
    p.addEllipse(r);
    return p;
}

void Path::moveTo(Point p)
{
    elements_.push_back({ Op::Move, { p } });
    current_ = p;
}

void Path::lineTo(Point p)
{
    elements_.push_back({ Op::Line, { p } });
    current_ = p;
}

void Path::quadTo(Point c, Point e)
{
    elements_.push_back({ Op::Quad, { c, e } });
    current_ = e;
}

void Path::cubicTo(Point c1, Point c2, Point e)
{
    elements_.push_back({ Op::Cubic, { c1, c2, e } });
    current_ = e;
}

void Path::close()
{
    elements_.push_back({ Op::Close, {} });
}

void Path::addArc(Point c, double radius, double start, double end, bool clockwise)
{
    // The sweep is brought to the sign of the asked direction and to at most one full turn. From 0
    // to -pi/2 clockwise, -pi/2 becomes 3pi/2, the long way round.
    double sweep = end - start;
    const double twoPi = 2 * std::numbers::pi;
    if (clockwise) {
        while (sweep < 0)
            sweep += twoPi;
        sweep = std::min(sweep, twoPi);
    } else {
        while (sweep > 0)
            sweep -= twoPi;
        sweep = std::max(sweep, -twoPi);
    }
    Point first { c.x + radius * std::cos(start), c.y + radius * std::sin(start) };
    // On a path that already has elements the arc is joined to them by a straight line, which is
    // how PieLayer gets the sides of its slices.
    if (elements_.empty())
        moveTo(first);
    else
        lineTo(first);
    // One cubic covers at most a quarter turn, since the approximation worsens quickly beyond
    // that. A sweep of 3pi/4 gives two segments of 3pi/8; a sweep of 0 still gives one, so the
    // division below has a divisor.
    int segments = std::max(1, int(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2))));
    double step = sweep / segments;
    double a0 = start;
    for (int i = 0; i < segments; ++i) {
        double a1 = a0 + step;
        // Takes the sign of the step, so the same control point formulas serve both directions.
        double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4);
        Point p0 { c.x + radius * std::cos(a0), c.y + radius * std::sin(a0) };
        Point p3 { c.x + radius * std::cos(a1), c.y + radius * std::sin(a1) };
        Point p1 { p0.x - k * radius * std::sin(a0), p0.y + k * radius * std::cos(a0) };
        Point p2 { p3.x + k * radius * std::sin(a1), p3.y - k * radius * std::cos(a1) };
        cubicTo(p1, p2, p3);
        a0 = a1;
    }
}

void Path::addRect(const Rect& r)
{
    moveTo({ r.minX(), r.minY() });
    lineTo({ r.maxX(), r.minY() });
    lineTo({ r.maxX(), r.maxY() });
    lineTo({ r.minX(), r.maxY() });
    close();
}

void Path::addRoundedRect(const Rect& r0, double radius)
{
    Rect r = r0.standardized();
    // The radius is held to half the shorter side so that neighbouring corners cannot overlap: a
    // 40 by 20 rectangle asked for 15 gets 10, and its short ends become half circles.
    double rad = std::min({ radius, r.width() / 2, r.height() / 2 });
    if (rad <= 0) {
        addRect(r);
        return;
    }
    // Measured from the rectangle's corner, not from the arc's end: with a radius of 10 the
    // control points lie about 4.48 from the corner.
    double k = rad * (1 - kKappa);
    moveTo({ r.minX() + rad, r.minY() });
    lineTo({ r.maxX() - rad, r.minY() });
    cubicTo({ r.maxX() - k, r.minY() }, { r.maxX(), r.minY() + k }, { r.maxX(), r.minY() + rad });
    lineTo({ r.maxX(), r.maxY() - rad });
    cubicTo({ r.maxX(), r.maxY() - k }, { r.maxX() - k, r.maxY() }, { r.maxX() - rad, r.maxY() });
    lineTo({ r.minX() + rad, r.maxY() });
    cubicTo({ r.minX() + k, r.maxY() }, { r.minX(), r.maxY() - k }, { r.minX(), r.maxY() - rad });
    lineTo({ r.minX(), r.minY() + rad });
    cubicTo({ r.minX(), r.minY() + k }, { r.minX() + k, r.minY() }, { r.minX() + rad, r.minY() });
    close();
}

void Path::addEllipse(const Rect& r)
{
    double rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
    double kx = rx * kKappa, ky = ry * kKappa;
    moveTo({ cx + rx, cy });
    cubicTo({ cx + rx, cy + ky }, { cx + kx, cy + ry }, { cx, cy + ry });
    cubicTo({ cx - kx, cy + ry }, { cx - rx, cy + ky }, { cx - rx, cy });
    cubicTo({ cx - rx, cy - ky }, { cx - kx, cy - ry }, { cx, cy - ry });
    cubicTo({ cx + kx, cy - ry }, { cx + rx, cy - ky }, { cx + rx, cy });
    close();
}

Rect Path::bounds() const
{
    Rect out;
    bool first = true;
    for (auto& e : elements_) {
        // Control points count too, so the box encloses the curve but can be larger. A quad from
        // (0,0) over (5,10) to (10,0) gives a height of 10, though the curve only reaches 5.
        int n = e.op == Op::Close ? 0 : e.op == Op::Quad ? 2 : e.op == Op::Cubic ? 3 : 1;
        for (int i = 0; i < n; ++i) {
            Rect pt(e.p[i], { 0, 0 });
            if (first) {
                out = pt;
                first = false;
            } else {
                double x0 = std::min(out.minX(), pt.x()), y0 = std::min(out.minY(), pt.y());
                double x1 = std::max(out.maxX(), pt.x()), y1 = std::max(out.maxY(), pt.y());
                out = Rect(x0, y0, x1 - x0, y1 - y0);
            }
        }
    }
    return out;
}

bool Path::contains(Point q) const
{
    // Flatten to polygons, then count windings.
    std::vector<std::vector<Point>> polys;
    Point cur;
    auto push = [&](Point p) {
        // A path that starts without a move still needs a polygon to collect its points.
        if (polys.empty())
            polys.emplace_back();
        polys.back().push_back(p);
        cur = p;
    };
    for (auto& e : elements_) {
        switch (e.op) {
        case Op::Move:
            polys.emplace_back();
            push(e.p[0]);
            break;
        case Op::Line:
            push(e.p[0]);
            break;
        case Op::Quad: {
            Point p0 = cur;
            // Starts at 1 because the curve's first point is already in the polygon; the last step
            // has t = 1 and lands on the end point.
            for (int i = 1; i <= 8; ++i) {
                double t = i / 8.0, u = 1 - t;
                push({ u * u * p0.x + 2 * u * t * e.p[0].x + t * t * e.p[1].x,
                    u * u * p0.y + 2 * u * t * e.p[0].y + t * t * e.p[1].y });
            }
            break;
        }
        case Op::Cubic: {
            // Copied before the loop, because push moves cur with each point while the formula
            // needs the curve's start throughout.
            Point p0 = cur;
            for (int i = 1; i <= 12; ++i) {
                double t = i / 12.0, u = 1 - t;
                push({ u * u * u * p0.x + 3 * u * u * t * e.p[0].x + 3 * u * t * t * e.p[1].x + t * t * t * e.p[2].x,
                    u * u * u * p0.y + 3 * u * u * t * e.p[0].y + 3 * u * t * t * e.p[1].y + t * t * t * e.p[2].y });
            }
            break;
        }
        case Op::Close:
            break;
        }
    }
    int winding = 0;
    for (auto& poly : polys) {
        for (std::size_t i = 0; i < poly.size(); ++i) {
            // The modulo joins the last point to the first, so an open subpath is tested as if
            // closed and Close needs no point of its own.
            Point a = poly[i], b = poly[(i + 1) % poly.size()];
            // Only edges to the right of q count, +1 for rising y and -1 for falling y. The lower
            // y is included and the upper excluded, so a corner exactly at q's height is not
            // counted for both edges that meet there.
            if (a.y <= q.y) {
                if (b.y > q.y && (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y) > 0)
                    ++winding;
            } else if (b.y <= q.y && (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y) < 0) {
                --winding;
            }
        }
    }
    return winding != 0;
}

} // namespace ui
