#pragma once

#include "Geometry.h"

namespace ui {

// A 2-D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform scale(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static AffineTransform translation(double dx, double dy) { return { 1, 0, 0, 1, dx, dy }; }
    // Clockwise on screen for positive angles (y points down), in radians.
    static AffineTransform rotation(double radians);

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
    bool isIdentity() const { return *this == AffineTransform {}; }

    // This transform followed by `then`.
    AffineTransform concat(const AffineTransform& then) const;
    AffineTransform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform rotated(double radians) const { return rotation(radians).concat(*this); }
    AffineTransform translated(double dx, double dy) const { return translation(dx, dy).concat(*this); }
    // The inverse, or identity when the map is singular.
    AffineTransform inverted() const;

    Point apply(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    Size apply(Size s) const { return { a * s.width + c * s.height, b * s.width + d * s.height }; }
    // The bounding box of the mapped rectangle.
    Rect apply(const Rect& r) const;
    // The rotation angle in radians, and the x scale.
    double angle() const;
    double xScale() const;
};

} // namespace ui
