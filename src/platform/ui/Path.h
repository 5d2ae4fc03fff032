#pragma once

#include "Geometry.h"

#include <vector>

namespace ui {

// A vector outline for masks, shape layers and custom drawing.
class Path {
public:
    enum class Op { Move, Line, Quad, Cubic, Close };
    struct Element {
        Op op;
        Point p[3]; // Move/Line: p[0]; Quad: control p[0], end p[1]; Cubic: p[0], p[1], end p[2]
    };

    static Path rect(const Rect& r);
    static Path roundedRect(const Rect& r, double radius);
    static Path ellipse(const Rect& r);

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point end);
    void cubicTo(Point c1, Point c2, Point end);
    // An arc around `center`; angles in radians, clockwise on screen when `clockwise`.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& r);
    void addRoundedRect(const Rect& r, double radius);
    void addEllipse(const Rect& r);
    void close();

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    Rect bounds() const;
    // Non-zero winding hit test on the flattened outline.
    bool contains(Point p) const;

private:
    std::vector<Element> elements_;
    Point current_;
};

} // namespace ui
