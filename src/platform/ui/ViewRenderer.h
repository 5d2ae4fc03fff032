#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace ui {

class Painter;
struct Rect;
class View;

// Paints a view tree as the screen shows it: each visible view at its frame
// and transform, with its alpha, shadow, rounded background (or pattern),
// contents picture, own drawing, subviews (clipped when it clips or masks)
// and border on top. Hidden views and views with alpha 0 are skipped.
class ViewRenderer {
public:
    // Paints `root` with its frame origin at the painter's origin.
    static void paint(View& root, Painter& painter);
    // Paints `view` in its own bounds coordinates (no frame offset).
    static void paintContent(View& view, Painter& painter);
    // Whether `view`, drawn at full opacity, paints every point of `area`
    // (its superview's bounds coordinates) with its own opaque background.
    static bool coversWhole(const View& view, const Rect& area);

private:
    // `fullOpacity`: the views `view` lies in are drawn at full opacity;
    // `siblings` from index `later` are drawn after it, over it.
    static void paintView(View& view, Painter& painter, bool fullOpacity,
        const std::vector<std::shared_ptr<View>>& siblings, std::size_t later);
};

} // namespace ui
