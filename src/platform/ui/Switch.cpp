/*
 * Draws a fixed-size switch and flips it when a touch ends close enough to it. The state changes
 * before value-changed is sent, so handlers read the new one; setOn() by itself sends nothing.
 */
#include "Switch.h"

#include "Painter.h"

namespace ui {

Switch::Switch()
    : Switch(Rect { 0, 0, 51, 31 })
{
}

// Only the frame's origin is used.
Switch::Switch(const Rect& frame)
    : Control(Rect { frame.origin, { 51, 31 } })
{
    setOpaque(false);
}

std::string Switch::debugState() const
{
    std::string s = View::debugState();
    return s + (s.empty() ? "" : " ") + (on_ ? "on" : "off");
}

void Switch::setOn(bool on, bool)
{
    on_ = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(const Color& color)
{
    onTint_ = color;
    setNeedsDisplay();
}

void Switch::endTracking(const Touch& touch)
{
    // The negative inset widens the area by 70 points: a release at x = -60 still flips, one at
    // -80 does not.
    if (!bounds().insetBy(-70, -70).contains(touch.locationIn(this)))
        return;
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::draw(Painter& painter, const Rect&)
{
    Rect b = bounds();
    Rect track(b.x(), b.y(), 51, 31);
    if (on_)
        painter.fillRoundedRect(track, 15.5, onTint_);
    else
        painter.fillRoundedRect(track, 15.5, Color::rgb(229, 229, 234));
    // Leaves a 2-point gap at either end: the 27-point knob starts at 22 or at 2.
    double x = on_ ? track.maxX() - 29 : track.x() + 2;
    painter.fillEllipse({ x, track.y() + 2, 27, 27 }, Color::white());
    painter.strokeEllipse({ x, track.y() + 2, 27, 27 }, Color::white(0, 0.1), 0.5);
}

} // namespace ui
