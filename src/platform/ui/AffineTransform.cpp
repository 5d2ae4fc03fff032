/*
 * Composes, inverts and applies affine maps, treating a point as a row vector multiplied from the
 * left.
 */
#include "AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace ui {

AffineTransform AffineTransform::rotation(double radians)
{
    double s = std::sin(radians), co = std::cos(radians);
    // Snap the values of quarter turns so rotated frames stay exact.
    auto snap = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
    return { snap(co), snap(s), snap(-s), snap(co), 0, 0 };
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const
{
    // Order matters: translation(10, 0) followed by scale(2, 2) gives tx = 20, the reverse gives
    // 10.
    return { a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx,
        tx * t.b + ty * t.d + t.ty };
}

AffineTransform AffineTransform::inverted() const
{
    double det = a * d - b * c;
    // Tiny scales count as singular too: 1e-7 on both axes has determinant 1e-14 and yields
    // identity.
    if (std::fabs(det) < 1e-12)
        return {};
    return { d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det };
}

Rect AffineTransform::apply(const Rect& r) const
{
    // After a rotation any corner can be an extreme, so all four are mapped.
    return boundingBox({ apply(Point { r.minX(), r.minY() }), apply(Point { r.maxX(), r.minY() }),
        apply(Point { r.minX(), r.maxY() }), apply(Point { r.maxX(), r.maxY() }) });
}

double AffineTransform::angle() const
{
    return std::atan2(b, a);
}

double AffineTransform::xScale() const
{
    return std::sqrt(a * a + b * b);
}

} // namespace ui
