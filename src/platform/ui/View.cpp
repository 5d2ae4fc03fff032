/*
 * Keeps a tree of views with their geometry, appearance, layout state and gestures, and maps
 * points between their coordinate systems. Parents own children through subviews_, while
 * superview_ is a plain back pointer, so every change to the tree must keep the two in step.
 * Layout requests mark the view and go to the root; layoutTree then walks downward and clears the
 * marks. Hooks run in the middle of these changes, which is why several loops walk a copy of
 * subviews_.
 */
#include "View.h"

#include "GestureRecognizer.h"
#include "Toolkit.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

namespace {

// A depth, not a flag, so that a nested animate call does not end the outer one's state.
constinit int gAnimationDepth = 0;

bool haveToolkit()
{
    return os::Environment::exists();
}

} // namespace

View::View() = default;

View::View(const Rect& frame)
{
    setFrame(frame);
}

View::~View()
{
    // Recognizers and subviews may have other owners and outlive this view, so their back pointers
    // are cleared.
    for (auto& g : gestures_)
        g->setView(nullptr);
    for (auto& v : subviews_)
        v->superview_ = nullptr;
}

std::shared_ptr<View> View::create(const Rect& frame)
{
    return std::make_shared<View>(frame);
}

// --- Geometry

Rect View::frame() const
{
    if (transform_.isIdentity())
        return frame_;
    // frame_ is the rectangle before the transform, which is applied about its center. At double
    // scale a frame_ of (10, 10, 20, 20) reads as (0, 0, 40, 40).
    Size s = frame_.size;
    Rect local(-s.width / 2, -s.height / 2, s.width, s.height);
    return transform_.apply(local).offsetBy(frame_.midX(), frame_.midY());
}

void View::setFrame(const Rect& frame)
{
    if (!(frame == frame_))
        Toolkit::viewChangedUntold(*this);
    Size old = frame_.size;
    if (transform_.isIdentity()) {
        frame_ = frame;
    } else {
        // With a transform set, just the center of the given rectangle is taken over; the stored
        // size stays.
        Point c = frame.center();
        frame_.origin = { c.x - frame_.size.width / 2, c.y - frame_.size.height / 2 };
    }
    if (!(old == frame_.size))
        sizeChanged(old);
}

void View::setBounds(const Rect& bounds)
{
    if (!(bounds.origin == boundsOrigin_ && bounds.size == frame_.size))
        Toolkit::viewChangedUntold(*this);
    if (!(boundsOrigin_ == bounds.origin)) {
        // A scrolled view lays out again (tables tile their rows here).
        boundsOrigin_ = bounds.origin;
        setNeedsLayout();
    }
    if (bounds.size == frame_.size)
        return;
    Size old = frame_.size;
    // A new bounds size grows or shrinks the view about its center: (0, 0, 100, 50) given a size
    // of 60 by 50 becomes (20, 0, 60, 50).
    Point c = frame_.center();
    frame_ = Rect(c.x - bounds.size.width / 2, c.y - bounds.size.height / 2, bounds.size.width, bounds.size.height);
    sizeChanged(old);
}

void View::setCenter(Point c)
{
    Toolkit::viewChangedUntold(*this);
    // Holds for any transform, since the transform is applied about this same center.
    frame_.origin = { c.x - frame_.size.width / 2, c.y - frame_.size.height / 2 };
}

void View::setTransform(const AffineTransform& t)
{
    Toolkit::viewChangedUntold(*this);
    transform_ = t;
}

void View::sizeChanged(Size oldSize)
{
    // Callers store the new size in frame_ before they call, as it is read below as the children's
    // new parent size.
    setNeedsLayout();
    setNeedsDisplay();
    if (!autoresizesSubviews_)
        return;
    auto children = subviews_;
    for (auto& c : children)
        autoresize(*c, oldSize, frame_.size);
}

void View::autoresize(View& child, Size oldSize, Size newSize)
{
    unsigned m = child.autoresizingMask_;
    if (m == AutoresizingNone)
        return;
    Rect f = child.frame();
    // The change in size is shared by the flexible parts in proportion to their sizes.
    auto distribute = [](double delta, double lead, double size, double trail, bool fl, bool fs, bool ft,
                          double& outLead, double& outSize) {
        // Example: a parent grows from 100 to 180 around a child with lead 20, size 30 and trail
        // 50, where size and trail are flexible. The total is 80, so the size gains 80 * 30 / 80 =
        // 30 and becomes 60, the lead stays 20 and the trail ends at 100.
        double total = (fl ? lead : 0) + (fs ? size : 0) + (ft ? trail : 0);
        int count = int(fl) + int(fs) + int(ft);
        outLead = lead;
        outSize = size;
        // With nothing flexible on this axis the child keeps its place and size, and the trailing
        // margin takes the whole change.
        if (count == 0)
            return;
        auto share = [&](bool flexible, double part) {
            if (!flexible)
                return 0.0;
            // Flexible parts that add up to zero have no proportions to follow, so they share
            // equally: a change of 40 over two empty parts gives each 20.
            return total > 0 ? delta * part / total : delta / count;
        };
        outLead = lead + share(fl, lead);
        outSize = size + share(fs, size);
    };
    double x, w, y, h;
    // The trailing margin is what the old parent size leaves beyond the child's far edge.
    distribute(newSize.width - oldSize.width, f.x(), f.width(), oldSize.width - f.maxX(), m & FlexibleLeftMargin,
        m & FlexibleWidth, m & FlexibleRightMargin, x, w);
    distribute(newSize.height - oldSize.height, f.y(), f.height(), oldSize.height - f.maxY(), m & FlexibleTopMargin,
        m & FlexibleHeight, m & FlexibleBottomMargin, y, h);
    // A parent that shrinks a lot could drive the size below zero, so it stops at zero.
    child.setFrame({ x, y, std::max(0.0, w), std::max(0.0, h) });
}

// --- Appearance

void View::setAlpha(double alpha)
{
    // Compared after clamping, so setting 1.5 on an opaque view is no change.
    if (std::clamp(alpha, 0.0, 1.0) != alpha_)
        Toolkit::viewChangedUntold(*this);
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}

void View::setHidden(bool hidden)
{
    if (hidden != hidden_)
        Toolkit::viewChangedUntold(*this);
    hidden_ = hidden;
}

void View::setBackgroundColor(const Color& color)
{
    backgroundColor_ = color;
    setNeedsDisplay();
}

void View::setClipsToBounds(bool clips)
{
    // What the view or its subviews draw beyond its bounds shows or goes.
    if (clips != clipsToBounds_)
        Toolkit::viewChangedUntold(*this);
    clipsToBounds_ = clips;
}

void View::setContentMode(ContentMode mode)
{
    if (mode == contentMode_) {
        setNeedsDisplay();
        return;
    }
    // Asked before and after the switch because the answer may depend on the mode. If either mode
    // spills over the edges, more than the view's own rectangle changes, and setNeedsDisplay names
    // no more than that.
    const bool spilled = !clipsToBounds_ && drawsBeyondBounds();
    contentMode_ = mode;
    if (spilled || (!clipsToBounds_ && drawsBeyondBounds()))
        Toolkit::viewChangedUntold(*this);
    setNeedsDisplay();
}

Layer& View::layer()
{
    // The caller gets a reference it can write through unseen, so each call counts as a change,
    // even one that just reads.
    Toolkit::viewChangedUntold(*this);
    return layer_;
}

Color View::tintColor() const
{
    // The nearest view upward with a tint of its own decides, starting with this one; the blue
    // below applies when none has one.
    for (const View* v = this; v; v = v->superview_) {
        if (v->tintColor_)
            return *v->tintColor_;
    }
    return Color(0.0, 122 / 255.0, 1.0);
}

void View::setTintColor(std::optional<Color> color)
{
    // Every subview that takes the tint draws anew, wherever it lies.
    if (color != tintColor_)
        Toolkit::viewChangedUntold(*this);
    tintColor_ = std::move(color);
}

View* View::viewWithTag(int tag)
{
    // Depth first, with this view before its subviews, so the first match in that order wins when
    // tags repeat.
    if (tag_ == tag)
        return this;
    for (auto& v : subviews_) {
        if (View* found = v->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

// --- Hierarchy

std::size_t View::indexOf(const View* view) const
{
    for (std::size_t i = 0; i < subviews_.size(); ++i) {
        if (subviews_[i].get() == view)
            return i;
    }
    // The subview count stands for "not found"; callers compare against it before using the result
    // as an index.
    return subviews_.size();
}

void View::attach(std::shared_ptr<View> view, std::size_t index)
{
    // Adding a view to itself or to one of its own descendants would close a loop that the walks
    // up superview_ could not leave.
    if (!view || view.get() == this || isDescendantOf(view.get()))
        return;
    Toolkit::viewChangedUntold(*this);
    Toolkit::viewChangedUntold(*view);
    if (view->superview_ == this) {
        // Reordering within the same superview.
        std::size_t from = indexOf(view.get());
        subviews_.erase(subviews_.begin() + std::ptrdiff_t(from));
        // The index was counted with the view still in the list. Moving a to index 2 in [a, b, c]
        // gives 1 after the erase and [b, a, c], so a still lands before c.
        index = std::min(index > from ? index - 1 : index, subviews_.size());
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), std::move(view));
        return;
    }
    View* oldWindow = view->window();
    View* newWindow = window();
    // Window hooks run just when the window differs; the "will" hooks see the old tree, the "did"
    // hooks the new one.
    if (oldWindow != newWindow)
        view->notifyWillMoveToWindow(newWindow);
    view->willMoveToSuperview(this);
    if (view->superview_) {
        auto keep = view;
        View* old = view->superview_;
        // Called while the view is still in its old parent's list.
        old->willRemoveSubview(view.get());
        old->subviews_.erase(old->subviews_.begin() + std::ptrdiff_t(old->indexOf(view.get())));
        view->superview_ = nullptr;
    }
    // Clamped here, after the hooks, as they may have changed the list. An index past the end
    // appends.
    index = std::min(index, subviews_.size());
    view->superview_ = this;
    // Taken before the move below empties the shared pointer.
    View* raw = view.get();
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), std::move(view));
    raw->setNeedsLayout();
    setNeedsLayout();
    raw->didMoveToSuperview();
    if (oldWindow != newWindow)
        raw->notifyDidMoveToWindow();
    didAddSubview(raw);
}

void View::addSubview(std::shared_ptr<View> view)
{
    // The end of the list is the front. A view already in this parent moves there.
    attach(std::move(view), subviews_.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    attach(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling)
{
    std::size_t i = indexOf(sibling);
    // An unknown sibling puts the view in front of all others.
    attach(std::move(view), i == subviews_.size() ? i : i + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling)
{
    std::size_t i = indexOf(sibling);
    // An unknown sibling puts the view behind all others.
    attach(std::move(view), i == subviews_.size() ? 0 : i);
}

void View::bringSubviewToFront(const View* view)
{
    Toolkit::viewChangedUntold(*this);
    std::size_t i = indexOf(view);
    if (i == subviews_.size())
        return;
    // Holds the view across the erase, when the list may have been its only owner.
    auto v = subviews_[i];
    subviews_.erase(subviews_.begin() + std::ptrdiff_t(i));
    subviews_.push_back(std::move(v));
}

void View::sendSubviewToBack(const View* view)
{
    Toolkit::viewChangedUntold(*this);
    std::size_t i = indexOf(view);
    if (i == subviews_.size())
        return;
    auto v = subviews_[i];
    subviews_.erase(subviews_.begin() + std::ptrdiff_t(i));
    subviews_.insert(subviews_.begin(), std::move(v));
}

void View::exchangeSubviews(std::size_t i, std::size_t j)
{
    Toolkit::viewChangedUntold(*this);
    // An index out of range leaves the order as it is.
    if (i < subviews_.size() && j < subviews_.size())
        std::swap(subviews_[i], subviews_[j]);
}

void View::removeFromSuperview()
{
    View* parent = superview_;
    if (!parent)
        return;
    Toolkit::viewChangedUntold(*this);
    // The parent's list may hold the last reference; this one keeps the view alive until its hooks
    // have run.
    auto keep = sharedFromThis();
    // Looked up before detaching, as the walk up no longer reaches the window afterwards.
    View* oldWindow = window();
    if (oldWindow)
        notifyWillMoveToWindow(nullptr);
    willMoveToSuperview(nullptr);
    parent->willRemoveSubview(this);
    parent->subviews_.erase(parent->subviews_.begin() + std::ptrdiff_t(parent->indexOf(this)));
    superview_ = nullptr;
    // Focus does not stay inside a view that left the tree.
    if (auto* focused = dynamic_cast<View*>(Responder::currentFirstResponder());
        focused && focused->isDescendantOf(this))
        focused->resignFirstResponder();
    didMoveToSuperview();
    if (oldWindow)
        notifyDidMoveToWindow();
}

bool View::isDescendantOf(const View* view) const
{
    // A view counts as its own descendant, and null gives false. attach and endEditing rely on the
    // first.
    for (const View* v = this; v; v = v->superview_) {
        if (v == view)
            return true;
    }
    return false;
}

View* View::rootView()
{
    View* v = this;
    // The topmost view, whether or not it is a window.
    while (v->superview_)
        v = v->superview_;
    return v;
}

const View* View::rootView() const
{
    const View* v = this;
    while (v->superview_)
        v = v->superview_;
    return v;
}

View* View::window() const
{
    // The search starts at this view, so a window finds itself. Null means the view is in no
    // window.
    for (View* v = const_cast<View*>(this); v; v = v->superview_) {
        if (v->isWindow())
            return v;
    }
    return nullptr;
}

void View::willMoveToSuperview(View*)
{
}
void View::didMoveToSuperview()
{
}
void View::willMoveToWindow(View*)
{
}
void View::didMoveToWindow()
{
}
void View::didAddSubview(View*)
{
}
void View::willRemoveSubview(View*)
{
}

void View::notifyWillMoveToWindow(View* w)
{
    // Parents hear it before their children. The copy keeps the loop valid if a hook adds or
    // removes subviews.
    willMoveToWindow(w);
    auto children = subviews_;
    for (auto& c : children)
        c->notifyWillMoveToWindow(w);
}

void View::notifyDidMoveToWindow()
{
    didMoveToWindow();
    auto children = subviews_;
    for (auto& c : children)
        c->notifyDidMoveToWindow();
}

// --- Layout

void View::layoutSubviews()
{
}

void View::setNeedsLayout()
{
    // Marked even when nothing can be scheduled, so a later layoutIfNeeded still does the work.
    needsLayout_ = true;
    if (!haveToolkit())
        return;
    auto& toolkit = Toolkit::current();
    // A layout pass asked for from inside drawing would paint again after it.
    if (toolkit.isDrawing() && os::Environment::current().runLoop().isMainThread()) {
        toolkit.askedWhileDrawing(*this, "laid out");
        return;
    }
    // Scheduled for the root, from which the walk reaches each marked view below.
    toolkit.scheduleLayout(*rootView());
}

void View::layoutIfNeeded()
{
    // Covers this view and its subtree; marked ancestors are left as they are.
    layoutTree();
}

void View::layoutTree()
{
    if (needsLayout_) {
        // Cleared before layoutSubviews, so a request made during it stays marked for the next
        // pass.
        needsLayout_ = false;
        if (haveToolkit())
            Toolkit::current().viewLaidOut();
        layoutSubviews();
    }
    // Copied after layoutSubviews, so subviews it has just added are laid out in the same walk.
    auto children = subviews_;
    for (auto& c : children) {
        // Skips a child that an earlier sibling's layout has moved elsewhere.
        if (c->superview_ == this)
            c->layoutTree();
    }
}

Size View::sizeThatFits(Size) const
{
    // By default a view fits at its present size, so sizeToFit has an effect just where this is
    // overridden.
    return frame_.size;
}

void View::sizeToFit()
{
    Size s = sizeThatFits(frame_.size);
    Rect f = frame();
    setFrame({ f.origin, s });
}

std::string View::debugState() const
{
    std::string s;
    // Parts are joined by single spaces and default values are left out: a hidden view with alpha
    // 0.5 and tag 3 gives "hidden alpha=0.5 tag=3".
    auto add = [&](const std::string& part) {
        if (!s.empty())
            s += ' ';
        s += part;
    };
    if (hidden_)
        add("hidden");
    if (alpha_ != 1) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "alpha=%.2g", alpha_);
        add(buf);
    }
    if (tag_ != 0)
        add("tag=" + std::to_string(tag_));
    if (!accessibilityIdentifier_.empty())
        add("id=" + accessibilityIdentifier_);
    // Told just for plain views; other classes do not get this mark.
    if (!userInteractionEnabled_ && className() == "View")
        add("noninteractive");
    if (!backgroundColor_.isClear())
        add("bg=" + (backgroundColor_.patternImage() ? std::string("pattern") : backgroundColor_.hexString()));
    if (clipsToBounds_)
        add("clips");
    if (!transform_.isIdentity())
        add("transformed");
    return s;
}

// --- Drawing

void View::draw(Painter&, const Rect&)
{
}

// --- Coordinates

Point View::pointToSuperview(Point p) const
{
    // The center of the bounds maps to the center of the frame, with the transform applied
    // between. For frame (100, 50, 40, 20), bounds origin (0, 30) and no transform, the point (0,
    // 30) is (-20, -10) from the center (20, 40) and comes out at (100, 50).
    Point bc { boundsOrigin_.x + frame_.size.width / 2, boundsOrigin_.y + frame_.size.height / 2 };
    Point local = transform_.apply(Point { p.x - bc.x, p.y - bc.y });
    return { frame_.midX() + local.x, frame_.midY() + local.y };
}

Point View::pointFromSuperview(Point p) const
{
    // The same steps backwards: offset from the frame's center, undo the transform, add the center
    // of the bounds.
    Point bc { boundsOrigin_.x + frame_.size.width / 2, boundsOrigin_.y + frame_.size.height / 2 };
    Point local = transform_.isIdentity()
        ? Point { p.x - frame_.midX(), p.y - frame_.midY() }
        : transform_.inverted().apply(Point { p.x - frame_.midX(), p.y - frame_.midY() });
    return { bc.x + local.x, bc.y + local.y };
}

Point View::convertPointTo(Point p, const View* view) const
{
    // Up to the root, then down to `view`.
    for (const View* v = this; v->superview_; v = v->superview_) {
        // When view is an ancestor the walk ends there, with no detour through the root.
        if (v == view)
            return p;
        p = v->pointToSuperview(p);
    }
    // Here the point is in root coordinates, which is what null asks for. Any other view has to
    // share this root for the result to have a meaning.
    if (!view || view == rootView())
        return p;
    return view->convertPointFrom(p, nullptr);
}

Point View::convertPointFrom(Point p, const View* view) const
{
    if (view)
        p = view->convertPointTo(p, nullptr);
    // The path is collected upward but applied in reverse, since each step needs the point in its
    // superview's coordinates. For the root the path is empty and the point stays as it is.
    std::vector<const View*> chain;
    for (const View* v = this; v->superview_; v = v->superview_)
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->pointFromSuperview(p);
    return p;
}

Rect View::convertRectTo(const Rect& r, const View* view) const
{
    // All four corners are converted because a rotation can make any of them the outermost; the
    // result is the box around them.
    return boundingBox({ convertPointTo({ r.minX(), r.minY() }, view), convertPointTo({ r.maxX(), r.minY() }, view),
        convertPointTo({ r.minX(), r.maxY() }, view), convertPointTo({ r.maxX(), r.maxY() }, view) });
}

Rect View::convertRectFrom(const Rect& r, const View* view) const
{
    return boundingBox({ convertPointFrom({ r.minX(), r.minY() }, view), convertPointFrom({ r.maxX(), r.minY() }, view),
        convertPointFrom({ r.minX(), r.maxY() }, view), convertPointFrom({ r.maxX(), r.maxY() }, view) });
}

// --- Hit testing

bool View::pointInside(Point p, const Event*) const
{
    if (!bounds().contains(p))
        return false;
    // The mask is measured from the corner of the bounds, so the scroll offset is taken off first.
    return !layer_.mask || layer_.mask->contains({ p.x - boundsOrigin_.x, p.y - boundsOrigin_.y });
}

View* View::hitTest(Point p, const Event* event)
{
    // Rules out the subviews too, as they are not asked. An alpha of exactly 0.01 can still be
    // hit.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01)
        return nullptr;
    // A subview reaching beyond this view's bounds cannot be hit there, even when it is not
    // clipped.
    if (!pointInside(p, event))
        return nullptr;
    // From the end of the list, so the frontmost subview answers first.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        if (View* hit = (*it)->hitTest((*it)->pointFromSuperview(p), event))
            return hit;
    }
    return this;
}

// --- Gestures

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> g)
{
    if (!g || std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end())
        return;
    // A recognizer belongs to one view at a time. The old view clears the back pointer as it lets
    // go, so setView(this) has to follow.
    if (View* old = g->view())
        old->removeGestureRecognizer(g.get());
    g->setView(this);
    gestures_.push_back(std::move(g));
}

void View::removeGestureRecognizer(const GestureRecognizer* g)
{
    auto it = std::find_if(gestures_.begin(), gestures_.end(), [&](auto& p) { return p.get() == g; });
    if (it == gestures_.end())
        return;
    (*it)->setView(nullptr);
    // Comes last, since this may destroy the recognizer.
    gestures_.erase(it);
}

// --- Responders

Responder* View::nextResponder() const
{
    // A live owning responder goes ahead of the superview; once it has expired, the chain runs
    // through the superview.
    if (auto owner = owningResponder_.lock())
        return owner.get();
    return superview_;
}

bool View::endEditing(bool force)
{
    Responder* r = Responder::currentFirstResponder();
    auto* v = dynamic_cast<View*>(r);
    // Focus elsewhere, or none, means there is nothing to end, which counts as success.
    if (!v || !v->isDescendantOf(this))
        return true;
    // The view is asked first and may refuse; force then clears the focus over its refusal.
    if (v->resignFirstResponder())
        return true;
    if (force) {
        Toolkit::current().setFirstResponder(nullptr);
        return true;
    }
    return false;
}

void View::setNeedsDisplay()
{
    needsDisplay_ = true;
    if (!haveToolkit())
        return;
    auto& toolkit = Toolkit::current();
    // A request from the main thread during drawing is reported and goes no further; other threads
    // carry on to the frame request.
    if (toolkit.isDrawing() && os::Environment::current().runLoop().isMainThread()) {
        toolkit.askedWhileDrawing(*this, "redrawn");
        return;
    }
    // Content that changes outside the run loop's turns (a web page's
    // renderer, a player's frame) tells the screen here, naming only its own
    // rectangle; a view no window shows cannot be seen changing.
    View* shownIn = window();
    if (!shownIn)
        return;
    Rect area = convertRectTo(bounds(), shownIn);
    // The converted rectangle includes the window's own bounds origin, which is taken off: with an
    // origin of (0, 20), a y of 50 becomes 30.
    Point origin = shownIn->bounds().origin;
    toolkit.requestFrame(area.offsetBy(-origin.x, -origin.y));
}

// --- Animation

void View::animate(double duration, std::function<void()> changes, Completion completion)
{
    animate(duration, AnimationCurve::EaseInOut, std::move(changes), std::move(completion), 0);
}

void View::animate(double duration, AnimationCurve, std::function<void()> changes, Completion completion, double delay)
{
    ++gAnimationDepth;
    // The changes take effect at once; duration and delay just set when the completion runs.
    if (changes)
        changes();
    --gAnimationDepth;
    if (!completion || !haveToolkit())
        return;
    // A duration of 0.3 with a delay of 0.1 waits 0.4. Negative values count as 0, and with
    // animations off there is no wait.
    double wait = areAnimationsEnabled() ? std::max(0.0, duration) + std::max(0.0, delay) : 0.0;
    auto& loop = os::Environment::current().runLoop();
    if (wait <= 0)
        loop.post([completion = std::move(completion)] { completion(true); });
    else
        loop.schedule(wait, [completion = std::move(completion)] { completion(true); });
}

void View::performWithoutAnimation(const std::function<void()>& changes)
{
    bool was = areAnimationsEnabled();
    setAnimationsEnabled(false);
    if (changes)
        changes();
    // Puts back the earlier setting, not plain true, so a nested call does not switch animations
    // on for the outer one.
    setAnimationsEnabled(was);
}

void View::setAnimationsEnabled(bool enabled)
{
    if (haveToolkit())
        Toolkit::current().setAnimationsEnabled(enabled);
}

bool View::areAnimationsEnabled()
{
    // Without an environment the answer is true, and setAnimationsEnabled has no effect.
    return !haveToolkit() || Toolkit::current().animationsEnabled();
}

bool View::isInsideAnimation()
{
    // True while a changes function runs, not for the duration that follows.
    return gAnimationDepth > 0;
}

} // namespace ui
