#pragma once

#include "Color.h"
#include "Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Painter;

// One slice of a pie chart: its share of the whole, its colour, an optional
// title drawn on it, and how far it is moved out from the centre.
struct PieSlice {
    double value = 0;
    Color color = Color::gray();
    std::string title;
    double centerOffset = 0;
};

// The pie-chart component: slices clockwise from twelve o'clock in a circle
// of at most `maxRadius` (a ring when `minRadius` is above 0), each moved out
// along its middle by its centre offset. The view that shows it draws it and
// asks it which slice lies under a point.
class PieLayer {
public:
    double maxRadius() const { return maxRadius_; }
    void setMaxRadius(double radius) { maxRadius_ = radius; }
    double minRadius() const { return minRadius_; }
    void setMinRadius(double radius) { minRadius_ = radius; }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    bool showTitles() const { return showTitles_; }
    void setShowTitles(bool show) { showTitles_ = show; }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale; }

    std::vector<PieSlice>& slices() { return slices_; }
    const std::vector<PieSlice>& slices() const { return slices_; }
    void addSlice(PieSlice slice) { slices_.push_back(std::move(slice)); }
    void removeAllSlices() { slices_.clear(); }

    // The slice drawn under `point` (coordinates of `bounds`), if any.
    std::optional<std::size_t> pieceAtPoint(Point point, const Rect& bounds) const;
    void draw(Painter& painter, const Rect& bounds) const;

private:
    struct Geometry {
        Point center;
        double radius;
        double start;
        double end;
    };
    // Where slice `index` lies; nothing for an empty chart or a slice of no value.
    std::optional<Geometry> geometryOf(std::size_t index, const Rect& bounds) const;
    double total() const;

    double maxRadius_ = 100;
    double minRadius_ = 0;
    double animationDuration_ = 0.6;
    bool showTitles_ = false;
    double contentsScale_ = 1;
    std::vector<PieSlice> slices_;
};

} // namespace ui
