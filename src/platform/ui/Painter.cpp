/*
 * Builds the simple shapes from paths, so a backend gets them all by implementing fillPath and
 * strokePath. Mixed text is likewise split into single drawText calls.
 */
#include "Painter.h"

#include "TextMetrics.h"

namespace ui {

void Painter::fillRect(const Rect& rect, const Color& color)
{
    fillPath(Path::rect(rect), color);
}

void Painter::strokeRect(const Rect& rect, const Color& color, double width)
{
    strokePath(Path::rect(rect), color, width);
}

void Painter::fillRoundedRect(const Rect& rect, double radius, const Color& color)
{
    fillPath(Path::roundedRect(rect, radius), color);
}

void Painter::strokeRoundedRect(const Rect& rect, double radius, const Color& color, double width)
{
    strokePath(Path::roundedRect(rect, radius), color, width);
}

void Painter::fillEllipse(const Rect& rect, const Color& color)
{
    fillPath(Path::ellipse(rect), color);
}

void Painter::strokeEllipse(const Rect& rect, const Color& color, double width)
{
    strokePath(Path::ellipse(rect), color, width);
}

void Painter::drawLine(Point from, Point to, const Color& color, double width)
{
    Path p;
    p.moveTo(from);
    p.lineTo(to);
    strokePath(p, color, width);
}

void Painter::fillArc(Point center, double radius, double startAngle, double endAngle, const Color& color)
{
    // Starting at the centre and closing back to it makes a wedge, not a slice cut off by a
    // straight chord.
    Path p;
    p.moveTo(center);
    p.addArc(center, radius, startAngle, endAngle, true);
    p.close();
    fillPath(p, color);
}

void Painter::drawRuns(const AttributedText& text, const Rect& rect, const Font& font, const Color& color)
{
    double x = rect.x();
    double lineHeight = TextMetrics::lineHeight(font);
    for (auto& run : text.runs) {
        Font f = run.font.value_or(font);
        double w = TextMetrics::width(run.text, f);
        // Smaller runs share the baseline of the tallest.
        double dy = TextMetrics::ascender(font) - TextMetrics::ascender(f);
        // The box is one point wider than the measured text, but x advances by the measured width
        // alone. Runs 30 and 20 wide from x = 10 get boxes at 10 and 40, 31 and 21 wide.
        drawText(run.text, Rect(x, rect.y() + dy, w + 1, lineHeight), f, run.color.value_or(color));
        x += w;
    }
}

} // namespace ui
