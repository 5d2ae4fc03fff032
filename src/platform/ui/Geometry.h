#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace ui {

// A position in points.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(const Point& o) const { return { x + o.x, y + o.y }; }
    Point operator-(const Point& o) const { return { x - o.x, y - o.y }; }
};

// A width and height in points.
struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

// Margins inside a rectangle, in points.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    double horizontal() const { return left + right; }
    double vertical() const { return top + bottom; }
};

// An origin and a size; the size may be negative until `standardized`.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s)
        : origin(o)
        , size(s)
    {
    }
    Rect(double x, double y, double w, double h)
        : origin { x, y }
        , size { w, h }
    {
    }
    friend bool operator==(const Rect&, const Rect&) = default;

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return { midX(), midY() }; }
    bool isEmpty() const { return size.width == 0 || size.height == 0; }

    Rect standardized() const { return { minX(), minY(), maxX() - minX(), maxY() - minY() }; }
    // Half-open on the far edges, as on the phone.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool contains(const Rect& r) const
    {
        return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
    }
    bool intersects(const Rect& r) const
    {
        return !isEmpty() && !r.isEmpty() && r.minX() < maxX() && r.maxX() > minX() && r.minY() < maxY()
            && r.maxY() > minY();
    }
    // The common part; an empty rect at the origin when there is none.
    Rect intersection(const Rect& r) const
    {
        if (!intersects(r))
            return {};
        double x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
        double x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
        return { x0, y0, x1 - x0, y1 - y0 };
    }
    Rect unionWith(const Rect& r) const
    {
        if (isEmpty())
            return r;
        if (r.isEmpty())
            return *this;
        double x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        double x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
        return { x0, y0, x1 - x0, y1 - y0 };
    }
    Rect offsetBy(double dx, double dy) const { return { origin.x + dx, origin.y + dy, size.width, size.height }; }
    // Grows by (dx, dy) on each side; negative values shrink.
    Rect insetBy(double dx, double dy) const
    {
        return { origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy };
    }
    Rect inset(const EdgeInsets& e) const
    {
        return { origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom };
    }
    // The smallest rect on whole points that holds this one.
    Rect integral() const
    {
        double x0 = std::floor(minX()), y0 = std::floor(minY());
        return { x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0 };
    }
};

// The smallest rectangle holding every point.
inline Rect boundingBox(std::initializer_list<Point> points)
{
    double x0 = points.begin()->x, x1 = x0, y0 = points.begin()->y, y1 = y0;
    for (const Point& q : points) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

// "{{x, y}, {w, h}}" with up to two decimals, for dumps and messages.
std::string toString(const Rect& r);
std::string toString(const Point& p);
std::string toString(const Size& s);

} // namespace ui
