/*
 * Draws a ring of twelve spokes and turns it with a chain of single run-loop timers. Starting,
 * drawing and moving into a window lead to tick, which schedules one step; that step advances the
 * phase, asks for a redraw and calls tick again. A step that finds the view out of sight schedules
 * no successor, so the chain ends while animating_ stays true, and a later draw or move picks it
 * up. A nonzero timer_ means that a step is pending.
 */
#include "ActivityIndicatorView.h"

#include "Painter.h"
#include "Toolkit.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"

#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr int kSpokes = 12;
// One step per spoke: twelve steps of 1/12 second make a full turn in about one second.
constexpr double kStep = 1.0 / kSpokes;

} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : style_(style)
{
    setOpaque(false);
    setUserInteractionEnabled(false);
    setFrame({ { 0, 0 }, sizeThatFits({}) });
    // Matches the initial state, in which hidesWhenStopped_ is true and nothing is animating.
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView()
{
    if (timer_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(timer_);
}

std::string ActivityIndicatorView::debugState() const
{
    std::string s = View::debugState();
    return animating_ ? s + (s.empty() ? "" : " ") + "animating" : s;
}

void ActivityIndicatorView::setStyle(ActivityIndicatorViewStyle style)
{
    style_ = style;
    Rect f = frame();
    setFrame({ f.origin, sizeThatFits({}) });
}

Size ActivityIndicatorView::sizeThatFits(Size) const
{
    return style_ == ActivityIndicatorViewStyle::WhiteLarge ? Size { 37, 37 } : Size { 20, 20 };
}

void ActivityIndicatorView::setHidesWhenStopped(bool on)
{
    hidesWhenStopped_ = on;
    if (!animating_)
        setHidden(on);
}

void ActivityIndicatorView::setColor(std::optional<Color> color)
{
    color_ = std::move(color);
    setNeedsDisplay();
}

void ActivityIndicatorView::startAnimating()
{
    // Comes before the early return, so a call on a spinner that is animating but hidden still
    // shows it.
    setHidden(false);
    if (animating_)
        return;
    animating_ = true;
    tick();
}

void ActivityIndicatorView::tick()
{
    // The timer_ test keeps a single chain going. Without it each draw would start another, and
    // the spinner would speed up.
    if (!animating_ || timer_ || !os::Environment::exists())
        return;
    timer_ = os::Environment::current().runLoop().schedule(kStep, os::bindWeak(this, [](ActivityIndicatorView& self) {
        // Cleared first, because tick refuses to schedule while it is nonzero and isTurning reads
        // it.
        self.timer_ = 0;
        // Out of sight it rests: drawing it or a move into a window turns it
        // again. Resting changes nothing on screen, so the turn asks for no
        // frame (a whole frame would draw it and wake it again).
        if (!self.isVisibleOnWindow()) {
            Toolkit::current().markTaskRedrawOnly();
            return;
        }
        self.phase_ = (self.phase_ + 1) % kSpokes;
        self.setNeedsDisplay();
        Toolkit::current().markTaskRedrawOnly();
        self.tick();
    }));
}

bool ActivityIndicatorView::isVisibleOnWindow() const
{
    return Toolkit::current().isVisibleOnWindow(*this);
}

void ActivityIndicatorView::didMoveToWindow()
{
    View::didMoveToWindow();
    if (window())
        tick();
}

void ActivityIndicatorView::stopAnimating()
{
    animating_ = false;
    if (timer_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(timer_);
    // Zero lets a later start schedule again. phase_ is kept, so the ring resumes where it
    // stopped.
    timer_ = 0;
    if (hidesWhenStopped_)
        setHidden(true);
}

void ActivityIndicatorView::draw(Painter& painter, const Rect&)
{
    // Drawn means seen: a resting spinner turns again from its next step
    // (a timer, never a frame asked for from here).
    tick();
    Rect b = bounds();
    Color base = color_.value_or(style_ == ActivityIndicatorViewStyle::Gray ? Color::gray() : Color::white());
    double r = std::min(b.width(), b.height()) / 2;
    double width = r * 0.22;
    for (int i = 0; i < kSpokes; ++i) {
        double angle = 2 * std::numbers::pi * i / kSpokes - std::numbers::pi / 2;
        // Steps since this spoke was the brightest. Adding kSpokes keeps the remainder from going
        // negative: phase 2 and spoke 5 give (2 - 5 + 12) % 12 = 9.
        int age = (phase_ - i + kSpokes) % kSpokes;
        // Fades from the full alpha at age 0 to 1 - 0.75 * 11 / 12 = 0.3125 of it at age 11.
        Color c = base.withAlpha(base.alpha() * (1.0 - 0.75 * age / kSpokes));
        Point from { b.midX() + std::cos(angle) * r * 0.45, b.midY() + std::sin(angle) * r * 0.45 };
        Point to { b.midX() + std::cos(angle) * (r - width / 2), b.midY() + std::sin(angle) * (r - width / 2) };
        painter.drawLine(from, to, c, width);
    }
}

} // namespace ui
