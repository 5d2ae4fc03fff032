#include "ViewRenderer.h"

#include "Painter.h"
#include "Toolkit.h"
#include "View.h"

#include "platform/os/Environment.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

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
    if (v.isHidden() || v.alpha() <= 0)
        return;
    const Layer& layer = std::as_const(v).layer();
    Rect b = v.bounds();
    p.save();
    p.translate(-b.x(), -b.y());
    p.setOpacity(v.alpha());
    double radius = layer.cornerRadius;
    if (layer.shadowOpacity > 0) {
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
    if (bg.patternImage()) {
        p.save();
        p.clipPath(Path::roundedRect(b, radius));
        p.tileImage(*bg.patternImage(), b);
        p.restore();
    } else if (!bg.isClear()) {
        if (radius > 0)
            p.fillRoundedRect(b, radius, bg);
        else
            p.fillRect(b, bg);
    }
    p.save();
    if (v.clipsToBounds())
        p.clipPath(Path::roundedRect(b, radius));
    if (layer.contents)
        p.drawImage(*layer.contents, b);
    p.beginDrawing(v);
    v.draw(p, b);
    v.clearNeedsDisplay();
    if (os::Environment::exists())
        Toolkit::current().viewDrawn(v);
    auto children = v.subviews();
    for (auto& child : children) {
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
        paintContent(*child, p);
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
