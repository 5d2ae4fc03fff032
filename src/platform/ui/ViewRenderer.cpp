#include "ViewRenderer.h"

#include "Painter.h"
#include "Toolkit.h"
#include "View.h"

#include "platform/os/Environment.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

namespace {

// How many subviews deep a view is searched for one that covers it.
constexpr int kCoverDepth = 4;

// Whether `view` is drawn as it lies: shown, wholly opaque, unturned,
// unrounded and unmasked.
bool drawnStraight(const View& view)
{
    if (view.isHidden() || view.alpha() < 1 || !view.transform().isIdentity())
        return false;
    const Layer& layer = view.layer();
    return layer.cornerRadius <= 0 && !layer.mask;
}

bool hasOpaquePlainBackground(const View& view)
{
    const Color& bg = view.backgroundColor();
    return !bg.patternImage() && bg.alpha() >= 1;
}

// Whether `view` draws every point of `area` (in its superview's bounds
// space) opaquely: itself, with an opaque plain background or content over
// a frame holding `area`, or through a subview that does.
bool coversOpaquely(const View& view, const Rect& area, int depth)
{
    if (!drawnStraight(view) || !view.frame().contains(area))
        return false;
    if (hasOpaquePlainBackground(view) || view.drawsOpaquely())
        return true;
    if (depth == 0)
        return false;
    const Rect frame = view.frame();
    const Rect b = view.bounds();
    const Rect inner { area.x() - frame.x() + b.x(), area.y() - frame.y() + b.y(), area.width(), area.height() };
    for (const auto& child : view.subviews()) {
        if (coversOpaquely(*child, inner, depth - 1))
            return true;
    }
    return false;
}

// Whether a view's plain background fill, opaque or not, would be drawn
// over entirely by what is drawn after it: its subviews, and `siblings`
// from index `from`.
bool backgroundDrawnOver(const View& view, const std::vector<std::shared_ptr<View>>& siblings, std::size_t from)
{
    const Rect b = view.bounds();
    for (const auto& child : view.subviews()) {
        if (coversOpaquely(*child, b, kCoverDepth))
            return true;
    }
    if (!view.transform().isIdentity())
        return false;
    const Rect frame = view.frame();
    for (std::size_t i = from; i < siblings.size(); ++i) {
        if (coversOpaquely(*siblings[i], frame, kCoverDepth))
            return true;
    }
    return false;
}

} // namespace

bool ViewRenderer::coversWhole(const View& view, const Rect& area)
{
    return drawnStraight(view) && hasOpaquePlainBackground(view) && view.frame().contains(area);
}

void ViewRenderer::paint(View& root, Painter& painter)
{
    root.layoutIfNeeded();
    std::optional<Toolkit::DrawingScope> drawing;
    if (os::Environment::exists())
        drawing.emplace(Toolkit::current());
    Rect f = root.frame();
    painter.save();
    painter.translate(-f.x(), -f.y());
    // Place the root as its superview would, then draw it.
    Size s = root.bounds().size;
    Point c = root.center();
    painter.translate(c.x, c.y);
    painter.concat(root.transform());
    painter.translate(-s.width / 2, -s.height / 2);
    paintContent(root, painter);
    painter.restore();
}

void ViewRenderer::paintContent(View& v, Painter& p)
{
    paintView(v, p, true, {}, 0);
}

void ViewRenderer::paintView(
    View& v, Painter& p, bool fullOpacity, const std::vector<std::shared_ptr<View>>& siblings, std::size_t later)
{
    if (v.isHidden() || v.alpha() <= 0)
        return;
    const Layer& layer = std::as_const(v).layer();
    Rect b = v.bounds();
    p.save();
    p.translate(-b.x(), -b.y());
    p.setOpacity(v.alpha());
    auto children = v.subviews();
    // Under an opaque subview that covers all that this paint can show, the
    // view's own drawing and the subviews before that one are painted over
    // whole: they are not drawn.
    std::size_t first = 0;
    bool ownCovered = false;
    if (auto visible = p.clipBounds(); visible && fullOpacity && v.alpha() >= 1) {
        const Rect area = v.clipsToBounds() ? visible->intersection(b) : *visible;
        for (std::size_t i = children.size(); i-- > 0;) {
            if (coversWhole(*children[i], area)) {
                first = i;
                ownCovered = true;
                break;
            }
        }
    }
    double radius = layer.cornerRadius;
    // A shadow falls outside the bounds, where a clipping view's subviews
    // cover nothing: it is left out only when the cover is over all that
    // this paint can show.
    if (layer.shadowOpacity > 0 && !(ownCovered && !v.clipsToBounds())) {
        Path shape = layer.shadowPath ? *layer.shadowPath : Path::roundedRect(b, radius);
        p.drawShadow(shape, layer.shadowColor.withAlpha(layer.shadowColor.alpha() * layer.shadowOpacity),
            layer.shadowOffset, layer.shadowRadius);
    }
    if (layer.mask) {
        // Masks are in layer coordinates: from the view's top-left, whatever it scrolled.
        p.translate(b.x(), b.y());
        p.clipPath(*layer.mask);
        p.translate(-b.x(), -b.y());
    }
    const Color& bg = v.backgroundColor();
    if (!ownCovered && bg.patternImage()) {
        p.save();
        p.clipPath(Path::roundedRect(b, radius));
        p.tileImage(*bg.patternImage(), b);
        p.restore();
    } else if (!ownCovered && !bg.isClear()) {
        if (radius > 0)
            p.fillRoundedRect(b, radius, bg);
        else if (!p.fillsWholePixels(b) || !backgroundDrawnOver(v, siblings, later))
            // A background wholly under opaque views drawn later is never
            // seen: a page over a page, a window's under its root view.
            p.fillRect(b, bg);
    }
    p.save();
    if (v.clipsToBounds())
        p.clipPath(Path::roundedRect(b, radius));
    if (!ownCovered) {
        if (layer.contents)
            p.drawImage(*layer.contents, b);
        p.beginDrawing(v);
        v.draw(p, b);
    }
    v.clearNeedsDisplay();
    if (os::Environment::exists())
        Toolkit::current().viewDrawn(v);
    for (std::size_t i = first; i < children.size(); ++i) {
        auto& child = children[i];
        if (child->isHidden() || child->alpha() <= 0)
            continue;
        // Views wholly outside a clipping parent cost nothing.
        if (v.clipsToBounds() && !child->frame().intersects(b))
            continue;
        Size s = child->bounds().size;
        Point c = child->center();
        p.save();
        p.translate(c.x, c.y);
        if (!child->transform().isIdentity())
            p.concat(child->transform());
        p.translate(-s.width / 2, -s.height / 2);
        paintView(*child, p, fullOpacity && v.alpha() >= 1, children, i + 1);
        p.restore();
    }
    p.restore();
    if (layer.borderWidth > 0) {
        double w = layer.borderWidth;
        p.strokePath(Path::roundedRect(b.insetBy(w / 2, w / 2), std::max(0.0, radius - w / 2)), layer.borderColor, w);
    }
    p.restore();
}

} // namespace ui
