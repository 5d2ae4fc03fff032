#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {
class GestureRecognizer;
class GestureRecognizerDelegate;
class TapGestureRecognizer;
} // namespace ui

// Short frame accessors for hand-written layout, and lookups in the view
// tree. Each setter changes only what it names.
namespace UIViewMisc {

double left(const ui::View& view);
double getLeft(const ui::View& view);
void setLeft(ui::View& view, double x);
double top(const ui::View& view);
double getTop(const ui::View& view);
void setTop(ui::View& view, double y);
double width(const ui::View& view);
double getWidth(const ui::View& view);
void setWidth(ui::View& view, double width);
double height(const ui::View& view);
double getHeight(const ui::View& view);
void setHeight(ui::View& view, double height);
// x + width; setting it moves the view and keeps its size.
double right(const ui::View& view);
void setRight(ui::View& view, double right);
double bottom(const ui::View& view);
void setBottom(ui::View& view, double bottom);
double centerX(const ui::View& view);
void setCenterX(ui::View& view, double x);
double centerY(const ui::View& view);
void setCenterY(ui::View& view, double y);
void setXY(ui::View& view, ui::Point origin);
void setX(ui::View& view, double x, double y);
void setSize(ui::View& view, ui::Size size);
void addTop(ui::View& view, double amount);
void reduceTop(ui::View& view, double amount);
void addHeight(ui::View& view, double amount);
void reduceHeight(ui::View& view, double amount);

// The nearest ancestor (from the parent up) that is a T; nullptr when none.
template <class T> T* parentViewWithClass(const ui::View& view)
{
    for (ui::View* v = view.superview(); v; v = v->superview()) {
        if (auto* t = dynamic_cast<T*>(v))
            return t;
    }
    return nullptr;
}

// The first descendant that is a T, depth first in subview order (a subview
// before its own subviews, those before its next sibling); nullptr when none.
template <class T> std::shared_ptr<T> findSubViewWithClass(const ui::View& view)
{
    for (auto& sub : view.subviews()) {
        if (auto t = std::dynamic_pointer_cast<T>(sub))
            return t;
        if (auto t = findSubViewWithClass<T>(*sub))
            return t;
    }
    return nullptr;
}

// Turns on interaction and adds a tap recognizer running `action`, with
// `target` as its delegate; returns the recognizer.
std::shared_ptr<ui::TapGestureRecognizer> setTapGesture(ui::View& view,
    std::weak_ptr<ui::GestureRecognizerDelegate> target, std::function<void(ui::GestureRecognizer&)> action);
// Brings the view in front of its siblings (nothing without a parent).
void reMaskCurrentView(ui::View& view);
// Whether no ancestor is hidden from the parent up to a window that is not
// hidden; false without a parent or without a window at the top. The view's
// own hidden flag does not count.
bool parentsVisible(const ui::View& view);

} // namespace UIViewMisc
