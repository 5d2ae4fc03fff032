/*
 * Converts between a value and a thumb position, in both directions over the bounds' width less
 * one thumb. Touches go through track(), which stores the value and notes whether it changed;
 * thumbRect() turns the value back into a place for draw(). Only touches send value-changed, so
 * setValue() is silent.
 */
#include "Slider.h"

#include "Painter.h"

#include <algorithm>

namespace ui {

Slider::Slider() = default;

Slider::Slider(const Rect& frame)
    : Control(frame)
{
    setOpaque(false);
}

std::string Slider::debugState() const
{
    std::string s = View::debugState();
    return s + (s.empty() ? "" : " ") + "value=" + std::to_string(value_);
}

void Slider::setValue(double value, bool)
{
    // The inner max keeps the limits ordered while they are set one by one: a minimum of 5 with
    // the maximum still 1 gives 5.
    value_ = std::clamp(value, min_, std::max(min_, max_));
    setNeedsDisplay();
}

void Slider::setMinimumValue(double v)
{
    min_ = v;
    // Clamps the present value to the new range and redraws.
    setValue(value_);
}

void Slider::setMaximumValue(double v)
{
    max_ = v;
    setValue(value_);
}

void Slider::setMinimumTrackTintColor(const Color& c)
{
    minTrack_ = c;
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(const Color& c)
{
    maxTrack_ = c;
    setNeedsDisplay();
}

void Slider::setThumbImage(ImagePtr image, unsigned state)
{
    // Images for other states are ignored.
    if (state == ControlState::Normal)
        thumb_ = std::move(image);
    setNeedsDisplay();
}

double Slider::thumbSize() const
{
    return thumb_ ? thumb_->size().width : 28;
}

Rect Slider::thumbRect() const
{
    Rect b = bounds();
    double t = thumbSize();
    // An empty range puts the thumb at the left instead of dividing by zero. At width 200 with a
    // 28-point thumb, 0.5 gives x = 86.
    double span = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    double x = b.x() + span * std::max(0.0, b.width() - t);
    return { x, b.midY() - t / 2, t, t };
}

void Slider::track(const Touch& touch, bool send)
{
    Rect b = bounds();
    double t = thumbSize();
    // Centres the thumb on the finger: a touch at 100 gives 86 of 172, or 0.5.
    double x = touch.locationIn(this).x - b.x() - t / 2;
    double span = std::max(1.0, b.width() - t);
    double v = min_ + std::clamp(x / span, 0.0, 1.0) * (max_ - min_);
    // A finger moving beyond either end sends no repeated events.
    if (v == value_)
        return;
    setValue(v);
    changedWhileTracking_ = true;
    if (send)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
}

bool Slider::beginTracking(const Touch& touch)
{
    changedWhileTracking_ = false;
    track(touch, continuous_);
    return true;
}

bool Slider::continueTracking(const Touch& touch)
{
    track(touch, continuous_);
    return true;
}

void Slider::endTracking(const Touch& touch)
{
    track(touch, continuous_);
    if (!continuous_ && changedWhileTracking_)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Slider::draw(Painter& painter, const Rect&)
{
    Rect b = bounds();
    Rect thumb = thumbRect();
    // The two track colours meet under the thumb's middle.
    painter.fillRoundedRect({ b.x(), b.midY() - 1, thumb.midX() - b.x(), 2 }, 1, minTrack_);
    painter.fillRoundedRect({ thumb.midX(), b.midY() - 1, b.maxX() - thumb.midX(), 2 }, 1, maxTrack_);
    if (thumb_) {
        painter.drawImage(*thumb_, thumb);
        return;
    }
    painter.fillEllipse(thumb.offsetBy(0, 1), Color::white(0, 0.15));
    painter.fillEllipse(thumb, Color::white());
}

} // namespace ui
