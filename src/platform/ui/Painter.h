#pragma once

#include "AffineTransform.h"
#include "AttributedText.h"
#include "Color.h"
#include "Font.h"
#include "Geometry.h"
#include "Image.h"
#include "Path.h"

#include <optional>
#include <string>

namespace ui {

// Draws into a surface in points. The Qt backend implements it over QPainter;
// views draw through it in `View::draw`. State (transform, clip, opacity)
// nests with save and restore.
class View;

class Painter {
public:
    virtual ~Painter() = default;

    // The view whose own drawing follows (the renderer calls it before each
    // view's `draw`); painters that report what they draw keep it.
    virtual void beginDrawing(const View&) { }

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void concat(const AffineTransform& t) = 0;
    void translate(double dx, double dy) { concat(AffineTransform::translation(dx, dy)); }
    // Multiplies the current opacity.
    virtual void setOpacity(double opacity) = 0;
    virtual void clipRect(const Rect& rect) = 0;
    virtual void clipPath(const Path& path) = 0;
    // A rectangle (current coordinates) outside which nothing drawn can show
    // (the part of the surface being painted, within the clips), when the
    // painter knows one.
    virtual std::optional<Rect> clipBounds() const { return std::nullopt; }

    virtual void fillPath(const Path& path, const Color& color) = 0;
    virtual void strokePath(const Path& path, const Color& color, double width) = 0;
    virtual void fillRect(const Rect& rect, const Color& color);
    // Whether an opaque fill of `rect` now would set whole device pixels at
    // full opacity, so an opaque picture drawn over it later leaves no trace
    // of it. Painters that cannot tell answer no.
    virtual bool fillsWholePixels(const Rect&) const { return false; }
    virtual void strokeRect(const Rect& rect, const Color& color, double width);
    void fillRoundedRect(const Rect& rect, double radius, const Color& color);
    void strokeRoundedRect(const Rect& rect, double radius, const Color& color, double width);
    void fillEllipse(const Rect& rect, const Color& color);
    void strokeEllipse(const Rect& rect, const Color& color, double width);
    void drawLine(Point from, Point to, const Color& color, double width);
    // A pie slice or ring segment: angles in radians, clockwise from three o'clock.
    void fillArc(Point center, double radius, double startAngle, double endAngle, const Color& color);
    // A blurred shadow of `path`, offset, under what is drawn next.
    virtual void drawShadow(const Path& path, const Color& color, Size offset, double blurRadius) = 0;

    // Draws `image` into `rect`; a resizable image keeps its caps and stretches the middle.
    virtual void drawImage(const Image& image, const Rect& rect) = 0;
    // Tiles `image` over `rect` (pattern colours).
    virtual void tileImage(const Image& image, const Rect& rect) = 0;

    // One line of text with its top-left at `rect`'s origin, clipped to nothing.
    virtual void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color) = 0;
    // Runs side by side on one line, each in its own colour and font.
    virtual void drawRuns(const AttributedText& text, const Rect& rect, const Font& font, const Color& color);
};

} // namespace ui
