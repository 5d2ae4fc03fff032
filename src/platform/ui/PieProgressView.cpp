/*
 * Draws progress as a thin ring around a disc that fills like a clock hand's sweep. The setters
 * store a value and request a redraw, and draw works out the shapes from the current bounds, using
 * the largest centred square that fits.
 */
#include "PieProgressView.h"

#include "Painter.h"

#include <algorithm>
#include <numbers>

namespace ui {

namespace {

constexpr double kRingWidth = 2;

} // namespace

PieProgressView::PieProgressView()
{
    setOpaque(false);
    setBackgroundColor(Color::clear());
}

PieProgressView::PieProgressView(const Rect& frame)
    : View(frame)
{
    setOpaque(false);
    setBackgroundColor(Color::clear());
}

std::string PieProgressView::debugState() const
{
    std::string s = View::debugState();
    return s + (s.empty() ? "" : " ") + "progress=" + std::to_string(progress_);
}

void PieProgressView::setProgress(double progress)
{
    // Clamped here, so draw can treat 0 as empty and 1 as full.
    progress_ = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void PieProgressView::setTintColor(const Color& color)
{
    tint_ = color;
    setNeedsDisplay();
}

void PieProgressView::draw(Painter& painter, const Rect&)
{
    const Rect b = bounds();
    const double side = std::min(b.width(), b.height());
    // Beyond this size the disc's radius, side / 2 - 4, is above 0.
    if (side <= kRingWidth * 2)
        return;
    const Point centre = b.center();
    // Inset by half the line width so that a stroke centred on this edge stays inside the square.
    const Rect ring { centre.x - side / 2 + kRingWidth / 2, centre.y - side / 2 + kRingWidth / 2, side - kRingWidth,
        side - kRingWidth };
    painter.strokeEllipse(ring, tint_, kRingWidth);
    if (progress_ <= 0)
        return;
    // Leaves a gap as wide as the ring between ring and disc.
    const double radius = side / 2 - kRingWidth * 2;
    const double start = -std::numbers::pi / 2;
    if (progress_ >= 1) {
        painter.fillEllipse({ centre.x - radius, centre.y - radius, radius * 2, radius * 2 }, tint_);
        return;
    }
    // A progress of 0.25 ends at angle 0, three o'clock.
    painter.fillArc(centre, radius, start, start + progress_ * 2 * std::numbers::pi, tint_);
}

} // namespace ui
