/*
 * Reads and changes single parts of a view's frame, and answers a few questions about its place in
 * the view tree. The edge and size setters end in two helpers that copy the frame, replace its
 * origin or its size, and write the whole frame back once. The centre accessors go through the
 * view's centre instead. Nothing is clamped, so negative positions and sizes pass through as
 * given.
 */
#include "UIView+Misc.h"

#include "platform/ui/GestureRecognizer.h"

namespace UIViewMisc {

namespace {

// Starts from the current frame so the size survives the write; the size helper below does the
// mirror image and keeps the origin.
void setOrigin(ui::View& view, double x, double y)
{
    ui::Rect f = view.frame();
    f.origin = { x, y };
    view.setFrame(f);
}

void setFrameSize(ui::View& view, double w, double h)
{
    ui::Rect f = view.frame();
    f.size = { w, h };
    view.setFrame(f);
}

} // namespace

double left(const ui::View& view)
{
    return view.frame().x();
}

double getLeft(const ui::View& view)
{
    return left(view);
}

void setLeft(ui::View& view, double x)
{
    setOrigin(view, x, view.frame().y());
}

double top(const ui::View& view)
{
    return view.frame().y();
}

double getTop(const ui::View& view)
{
    return top(view);
}

void setTop(ui::View& view, double y)
{
    setOrigin(view, view.frame().x(), y);
}

double width(const ui::View& view)
{
    return view.frame().width();
}

double getWidth(const ui::View& view)
{
    return width(view);
}

void setWidth(ui::View& view, double w)
{
    setFrameSize(view, w, view.frame().height());
}

double height(const ui::View& view)
{
    return view.frame().height();
}

double getHeight(const ui::View& view)
{
    return height(view);
}

void setHeight(ui::View& view, double h)
{
    setFrameSize(view, view.frame().width(), h);
}

double right(const ui::View& view)
{
    return view.frame().x() + view.frame().width();
}

// The left edge is derived from the current width, so set the width first when changing both:
// right 300 with width 120 puts x at 180.
void setRight(ui::View& view, double r)
{
    setLeft(view, r - view.frame().width());
}

double bottom(const ui::View& view)
{
    return view.frame().y() + view.frame().height();
}

void setBottom(ui::View& view, double b)
{
    setTop(view, b - view.frame().height());
}

double centerX(const ui::View& view)
{
    return view.center().x;
}

// The other coordinate is read back and passed on, as the centre is set as one point.
void setCenterX(ui::View& view, double x)
{
    view.setCenter({ x, view.center().y });
}

double centerY(const ui::View& view)
{
    return view.center().y;
}

void setCenterY(ui::View& view, double y)
{
    view.setCenter({ view.center().x, y });
}

void setXY(ui::View& view, ui::Point origin)
{
    setOrigin(view, origin.x, origin.y);
}

// Sets both coordinates, not x alone.
void setX(ui::View& view, double x, double y)
{
    setOrigin(view, x, y);
}

void setSize(ui::View& view, ui::Size size)
{
    setFrameSize(view, size.width, size.height);
}

void addTop(ui::View& view, double amount)
{
    setTop(view, top(view) + amount);
}

void reduceTop(ui::View& view, double amount)
{
    setTop(view, top(view) - amount);
}

// The origin stays put, so the view grows downward and its bottom edge moves by the amount.
void addHeight(ui::View& view, double amount)
{
    setHeight(view, height(view) + amount);
}

void reduceHeight(ui::View& view, double amount)
{
    setHeight(view, height(view) - amount);
}

std::shared_ptr<ui::TapGestureRecognizer> setTapGesture(ui::View& view,
    std::weak_ptr<ui::GestureRecognizerDelegate> target, std::function<void(ui::GestureRecognizer&)> action)
{
    // Interaction is switched on because a view that has it off receives no touches, and the
    // recognizer would not fire.
    view.setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>(std::move(action));
    // The delegate is passed as a weak pointer, so this call does not keep the target alive; the
    // action keeps whatever it captures.
    tap->setDelegate(std::move(target));
    view.addGestureRecognizer(tap);
    return tap;
}

void reMaskCurrentView(ui::View& view)
{
    ui::View* parent = view.superview();
    if (!parent)
        return;
    // The parent may hold the last reference to the view, so this one must be taken before the
    // removal to keep the view alive until it is added again. Adding puts it last among the
    // siblings, which is the front.
    auto keep = view.sharedFromThis();
    view.removeFromSuperview();
    parent->addSubview(keep);
}

bool parentsVisible(const ui::View& view)
{
    for (const ui::View* v = view.superview(); v; v = v->superview()) {
        // The hidden test comes before the window test, so a hidden window also gives false.
        if (v->isHidden())
            return false;
        if (v->isWindow())
            return true;
    }
    return false;
}

} // namespace UIViewMisc
