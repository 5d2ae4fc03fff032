/*
 * Formats points, sizes and rectangles as nested braces, trimming needless decimals.
 */
#include "Geometry.h"

#include <cstdio>

namespace ui {

namespace {

std::string number(double v)
{
    // Otherwise a tiny negative such as -0.001 would end up as "-0".
    if (std::fabs(v) < 0.005)
        v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s(buf);
    // Stops at the point, so 100.00 keeps its whole zeros.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

std::string toString(const Point& p)
{
    return "{" + number(p.x) + ", " + number(p.y) + "}";
}

std::string toString(const Size& s)
{
    return "{" + number(s.width) + ", " + number(s.height) + "}";
}

std::string toString(const Rect& r)
{
    return "{" + toString(r.origin) + ", " + toString(r.size) + "}";
}

} // namespace ui
