/*
 * Draws a flat bar in two layers, the track and the filled part above it. Setters store their
 * value and request a redraw; the fill's width is worked out only while drawing.
 */
#include "ProgressView.h"

#include "Painter.h"

#include <algorithm>

namespace ui {

ProgressView::ProgressView()
{
    setOpaque(false);
}

ProgressView::ProgressView(const Rect& frame)
    : View(frame)
{
    setOpaque(false);
}

std::string ProgressView::debugState() const
{
    std::string s = View::debugState();
    return s + (s.empty() ? "" : " ") + "progress=" + std::to_string(progress_);
}

void ProgressView::setProgress(double progress, bool)
{
    // The second argument is ignored: the new value applies at once.
    progress_ = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressView::setProgressTintColor(const Color& c)
{
    progressTint_ = c;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(const Color& c)
{
    trackTint_ = c;
    setNeedsDisplay();
}

void ProgressView::draw(Painter& painter, const Rect&)
{
    Rect b = bounds();
    painter.fillRect(b, trackTint_);
    // Painted after the track, which would otherwise hide it. At progress 0.25 a 200 point bar is
    // filled for 50 points.
    painter.fillRect({ b.x(), b.y(), b.width() * progress_, b.height() }, progressTint_);
}

} // namespace ui
