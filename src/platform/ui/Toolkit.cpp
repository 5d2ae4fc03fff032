/*
 * Keeps the state that views share within one environment and decides when the screen has to be
 * told of a change. Layout requests gather in a list that a single posted task works through. Work
 * that rests while its view is unseen waits in a map until the view is drawn. Counters compared
 * before and after a piece of work show whether it changed anything the screen must repaint by
 * itself.
 */
#include "Toolkit.h"

#include "NavigationBar.h"
#include "Responder.h"
#include "TextLayoutCache.h"
#include "TextMetrics.h"
#include "View.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"

#include <algorithm>

namespace ui {

Toolkit::Toolkit() = default;
Toolkit::~Toolkit() = default;

Toolkit& Toolkit::current()
{
    return *os::Environment::current().singleton<Toolkit>();
}

void Toolkit::askedWhileDrawing(const View& view, const char* what)
{
    ++asksWhileDrawing_;
    lastAskWhileDrawing_ = view.className() + " " + what;
#ifndef NDEBUG
    // The key joins class name and `what`, so each such pair is logged only the first time.
    if (reportedAsks_.insert(lastAskWhileDrawing_).second)
        os::Environment::current().log().error(
            "drawing asked for another frame: " + lastAskWhileDrawing_ + " from inside its drawing");
#endif
}

Responder* Toolkit::firstResponder() const
{
    // The weak pointer tells whether the responder still lives; the raw one is handed out only
    // after that check.
    if (firstResponder_.expired())
        return nullptr;
    return firstResponderRaw_;
}

void Toolkit::setFirstResponder(Responder* responder)
{
    firstResponderRaw_ = responder;
    firstResponder_ = responder ? responder->weak_from_this() : std::weak_ptr<Responder>();
    // A responder that no shared pointer owns cannot be tracked, so it counts as none.
    if (responder && firstResponder_.expired())
        firstResponderRaw_ = nullptr;
}

TextMeasurer& Toolkit::measurer()
{
    // Made on first use, and again after `setMeasurer` was given null.
    if (!measurer_)
        measurer_ = TextMetrics::deterministicMeasurer();
    return *measurer_;
}

void Toolkit::setMeasurer(std::shared_ptr<TextMeasurer> m)
{
    measurer_ = std::move(m);
    if (layoutCache_)
        layoutCache_->clear();
}

TextLayoutCache& Toolkit::layoutCache()
{
    if (!layoutCache_)
        layoutCache_ = std::make_unique<TextLayoutCache>();
    return *layoutCache_;
}

void Toolkit::setScreenShown(bool shown)
{
    if (shown == screenShown_)
        return;
    screenShown_ = shown;
    if (shown)
        requestFrame();
}

namespace {

// An opaque navigation bar drawn above `view`'s branch hides what lies wholly
// under it (a loading bar parked above its page), up to the window's top, as
// the bar's background reaches under the status bar.
bool underOpaqueBar(const View& view, const Rect& area, const View& window)
{
    for (const View* branch = &view; branch->superview(); branch = branch->superview()) {
        bool above = false;
        for (const auto& sibling : branch->superview()->subviews()) {
            // Later siblings are drawn on top, so only bars after the branch can cover it.
            if (sibling.get() == branch) {
                above = true;
                continue;
            }
            auto* bar = above ? dynamic_cast<const NavigationBar*>(sibling.get()) : nullptr;
            if (!bar || bar->isHidden() || bar->alpha() < 1 || (bar->isTranslucent() && !bar->barTintColor()))
                continue;
            const Rect b = bar->bounds();
            // The cover is stretched upwards by the bar's own offset: a 44-point bar at y 20
            // covers from -20 to 44 in its coordinates, which is 0 to 64 in its parent.
            const Rect covered { b.x(), b.y() - bar->frame().y(), b.width(), b.height() + bar->frame().y() };
            if (bar->convertRectTo(covered, &window).contains(area))
                return true;
        }
    }
    return false;
}

} // namespace

bool Toolkit::isVisibleOnWindow(const View& view) const
{
    View* w = view.window();
    if (!w || !screenShown_)
        return false;
    // `area` is kept in window coordinates and shrinks with every clipping ancestor, so a view
    // scrolled wholly out of its clip ends up empty.
    Rect area = view.convertRectTo(view.bounds(), w);
    for (const View* v = &view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0)
            return false;
        // What a clipping view above cuts off is not drawn.
        if (v != &view && v->clipsToBounds())
            area = area.intersection(v->convertRectTo(v->bounds(), w));
    }
    if (area.isEmpty() || !area.intersects(w->bounds()))
        return false;
    return !underOpaqueBar(view, area, *w);
}

void Toolkit::wakeWhenDrawn(const View& view, std::function<void()> wake)
{
    if (!wake)
        return;
    // Views gone before they were drawn again leave nothing behind for long.
    if (drawnWaiters_.size() >= 64)
        std::erase_if(drawnWaiters_, [](const auto& entry) { return entry.second.view.expired(); });
    auto& entry = drawnWaiters_[&view];
    auto owner = view.weak_from_this();
    // The map is keyed by address, which a new view may reuse after the old one died. Comparing
    // owners tells the two apart, and a mismatch drops the dead view's wakes; a fresh entry takes
    // the same path.
    if (entry.view.owner_before(owner) || owner.owner_before(entry.view))
        entry = DrawnWaiters { owner, {} };
    entry.wakes.push_back(std::move(wake));
}

void Toolkit::runDrawnWaiters(const View& view)
{
    auto found = drawnWaiters_.find(&view);
    if (found == drawnWaiters_.end())
        return;
    // The wakes are taken out and the entry erased before any runs, so one that registers again
    // waits for the next drawing and cannot disturb this loop.
    auto wakes = std::move(found->second.wakes);
    drawnWaiters_.erase(found);
    for (auto& wake : wakes)
        wake();
}

Toolkit::ChangeWatch::ChangeWatch()
    : start_(untoldChanges_)
{
    ++changeWatches_;
}

Toolkit::ChangeWatch::~ChangeWatch()
{
    --changeWatches_;
}

void Toolkit::runTold(const std::function<void()>& work)
{
    ChangeWatch watch;
    work();
    // `work` may have torn the environment down, so it is checked before the toolkit is used.
    if (!watch.sawUntoldChange() && os::Environment::exists())
        current().markTaskRedrawOnly();
}

void Toolkit::noteUntoldChange(const View& view)
{
    // What no window shows cannot be seen changing.
    if (view.window())
        ++untoldChanges_;
}

void Toolkit::scheduleLayout(View& root)
{
    auto weak = root.weak_from_this();
    if (weak.expired())
        return;
    // Roots are held weakly and may be queued twice; one posted pass serves all requests made
    // before it runs.
    layoutRoots_.push_back(std::static_pointer_cast<View>(weak.lock()));
    if (layoutPosted_)
        return;
    layoutPosted_ = true;
    os::Environment::current().runLoop().post([] {
        if (os::Environment::exists())
            Toolkit::current().runLayoutPass();
    });
}

void Toolkit::runLayoutPass()
{
    // The flag is cleared and the list taken first, so a request made during this pass posts
    // another pass instead of changing the list being walked.
    layoutPosted_ = false;
    auto roots = std::move(layoutRoots_);
    layoutRoots_.clear();
    const std::size_t before = viewsLaidOut_;
    for (auto& w : roots) {
        if (auto v = w.lock()) {
            // A root that was given a superview since it asked is no longer the top of its tree
            // and is passed over.
            if (!v->superview())
                v->layoutIfNeeded();
        }
    }
    // Everything that asked was laid out already (a view timer's step lays
    // out its own view): the window needs no frame for this pass.
    if (viewsLaidOut_ == before)
        markTaskRedrawOnly();
}

} // namespace ui
