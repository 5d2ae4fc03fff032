#include "QtPainter.h"

#include "EmojiRuns.h"
#include "PaintBands.h"
#include "QtFonts.h"
#include "ScaledPictures.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace qtbackend {

namespace {

QColor toQColor(const ui::Color& c)
{
    return QColor::fromRgbF(float(c.r()), float(c.g()), float(c.b()), float(c.alpha()));
}

QRectF toQRect(const ui::Rect& r)
{
    return { r.x(), r.y(), r.width(), r.height() };
}

QPainterPath toQPath(const ui::Path& path)
{
    QPainterPath q;
    for (const auto& e : path.elements()) {
        switch (e.op) {
        case ui::Path::Op::Move:
            q.moveTo(e.p[0].x, e.p[0].y);
            break;
        case ui::Path::Op::Line:
            q.lineTo(e.p[0].x, e.p[0].y);
            break;
        case ui::Path::Op::Quad:
            q.quadTo(e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y);
            break;
        case ui::Path::Op::Cubic:
            q.cubicTo(e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
            break;
        case ui::Path::Op::Close:
            q.closeSubpath();
            break;
        }
    }
    return q;
}

// Where a line of text drawn at `rect` can put ink, without shaping it: an
// em left of its origin (overhangs) to two ems a character past it, and an
// em above its top to three below (the tallest fallback font's line).
ui::Rect textReach(const std::string& text, const ui::Rect& rect, const ui::Font& font)
{
    const double em = std::max(font.pointSize(), 1.0);
    std::size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    const double width = std::max(rect.width() + 4, 2 * em * double(characters));
    return { rect.x() - em, rect.y() - em, width + 2 * em, 4 * em };
}

} // namespace

QtPainter::QtPainter(QPainter& painter)
    : p_(painter)
{
    p_.setRenderHint(QPainter::Antialiasing);
    p_.setRenderHint(QPainter::SmoothPixmapTransform);
    p_.setRenderHint(QPainter::TextAntialiasing);
}

QtPainter::~QtPainter() = default;

QImage QtPainter::wrap(const ui::Image& image)
{
    const auto& px = image.pixels();
    return QImage(reinterpret_cast<const uchar*>(px.data()), image.pixelWidth(), image.pixelHeight(),
        image.pixelWidth() * 4, QImage::Format_ARGB32_Premultiplied);
}

void QtPainter::save()
{
    p_.save();
}

void QtPainter::restore()
{
    p_.restore();
}

void QtPainter::concat(const ui::AffineTransform& t)
{
    p_.setWorldTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty), true);
}

void QtPainter::setOpacity(double opacity)
{
    p_.setOpacity(p_.opacity() * opacity);
}

void QtPainter::clipRect(const ui::Rect& rect)
{
    p_.setClipRect(toQRect(rect), Qt::IntersectClip);
}

void QtPainter::clipPath(const ui::Path& path)
{
    p_.setClipPath(toQPath(path), Qt::IntersectClip);
}

std::optional<ui::Rect> QtPainter::clipBounds() const
{
    // The screen paints what changed with a clip; a paint without one is
    // bounded only by its device.
    if (!p_.hasClipping())
        return std::nullopt;
    const QRectF area = p_.clipBoundingRect();
    return ui::Rect { area.x(), area.y(), area.width(), area.height() };
}

bool QtPainter::mayShow(const ui::Rect& area) const
{
    const auto visible = clipBounds();
    return !visible || visible->intersects(area);
}

void QtPainter::fillPath(const ui::Path& path, const ui::Color& color)
{
    paintOver(toQPath(path).boundingRect());
    p_.fillPath(toQPath(path), toQColor(color));
}

void QtPainter::fillRect(const ui::Rect& rect, const ui::Color& color)
{
    paintOver(toQRect(rect));
    p_.fillRect(toQRect(rect), toQColor(color));
}

bool QtPainter::fillsWholePixels(const ui::Rect& rect) const
{
    if (p_.opacity() < 1.0 || p_.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform device = p_.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return false;
    const QRectF pixels = device.mapRect(toQRect(rect));
    auto onEdge = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    return onEdge(pixels.left()) && onEdge(pixels.top()) && onEdge(pixels.right()) && onEdge(pixels.bottom());
}

void QtPainter::strokePath(const ui::Path& path, const ui::Color& color, double width)
{
    QPen pen(toQColor(color));
    pen.setWidthF(width);
    p_.strokePath(toQPath(path), pen);
}

void QtPainter::drawShadow(const ui::Path& path, const ui::Color& color, ui::Size offset, double blurRadius)
{
    // Layers of growing outlines at falling opacity stand in for a blur.
    QPainterPath q = toQPath(path).translated(offset.width, offset.height);
    int steps = std::max(1, int(std::ceil(blurRadius)));
    QColor c = toQColor(color);
    double alpha = c.alphaF();
    p_.save();
    for (int i = steps; i >= 1; --i) {
        QColor layer = c;
        layer.setAlphaF(float(alpha / (steps + 1)));
        QPen pen(layer);
        pen.setWidthF(2.0 * i);
        pen.setJoinStyle(Qt::RoundJoin);
        p_.strokePath(q, pen);
    }
    QColor core = c;
    core.setAlphaF(float(alpha));
    p_.fillPath(q, core);
    p_.restore();
}

void QtPainter::drawImage(const ui::Image& image, const ui::Rect& rect)
{
    if (rect.isEmpty() || !mayShow(rect))
        return;
    QImage img = wrap(image);
    if (img.isNull())
        return;
    paintOver(toQRect(rect));
    if (!image.isResizable()) {
        const QRectF target = toQRect(rect);
        if (drawScaled(image, img, target))
            return;
        // A picture known to be opaque that lands pixel for pixel is handed
        // over as opaque, which Qt copies where it would blend: the same
        // pixels, an opaque pixel over anything being itself. (Scaled or off
        // whole pixels, Qt's two ways can round apart.)
        if (image.isKnownOpaque() && fillsWholePixels(rect)) {
            const QRectF pixels = p_.deviceTransform().mapRect(target);
            if (std::lround(pixels.width()) == img.width() && std::lround(pixels.height()) == img.height())
                img = QImage(img.constBits(), img.width(), img.height(), img.bytesPerLine(), QImage::Format_RGB32);
        }
        inBands(p_, target, [&] { p_.drawImage(target, img); });
        return;
    }
    // Nine pieces: corners keep their size, edges stretch one way, the middle both.
    const ui::EdgeInsets& caps = image.capInsets();
    double s = image.scale();
    double sw = image.pixelWidth(), sh = image.pixelHeight();
    double l = std::min(caps.left, rect.width() / 2), r = std::min(caps.right, rect.width() / 2);
    double t = std::min(caps.top, rect.height() / 2), b = std::min(caps.bottom, rect.height() / 2);
    double sx[4] = { 0, caps.left * s, sw - caps.right * s, sw };
    double sy[4] = { 0, caps.top * s, sh - caps.bottom * s, sh };
    double dx[4] = { rect.x(), rect.x() + l, rect.maxX() - r, rect.maxX() };
    double dy[4] = { rect.y(), rect.y() + t, rect.maxY() - b, rect.maxY() };
    // Where two pieces meet inside a device pixel, both edges are drawn
    // half covered and the page shows through as a seam: the inner edges
    // are moved to whole device pixels, so the pieces meet exactly.
    const QTransform device = p_.deviceTransform();
    if (device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0) {
        for (int k = 1; k < 3; ++k) {
            dx[k] = (std::round(dx[k] * device.m11() + device.dx()) - device.dx()) / device.m11();
            dy[k] = (std::round(dy[k] * device.m22() + device.dy()) - device.dy()) / device.m22();
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            QRectF src(sx[j], sy[i], sx[j + 1] - sx[j], sy[i + 1] - sy[i]);
            QRectF dst(dx[j], dy[i], dx[j + 1] - dx[j], dy[i + 1] - dy[i]);
            if (src.width() > 0 && src.height() > 0 && dst.width() > 0 && dst.height() > 0)
                inBands(p_, dst, [&] { p_.drawImage(dst, img, src); });
        }
    }
}

bool QtPainter::drawScaled(const ui::Image& image, const QImage& pixels, const QRectF& target)
{
    const QTransform device = p_.deviceTransform();
    if (!pictures_ || device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return false;
    const QRectF placed = device.mapRect(target);
    const QSize size(qRound(placed.width()), qRound(placed.height()));
    if (size == pixels.size())
        return false;
    const QImage* scaled = pictures_->scaled(image, pixels, size);
    if (!scaled)
        return false;
    // Placed on whole device pixels, one to one: a copy, not a scaling.
    const QPoint at(qRound(placed.x()), qRound(placed.y()));
    p_.save();
    // The world transform under which one unit is one device pixel.
    p_.setWorldTransform(device.inverted() * p_.worldTransform());
    inBands(p_, QRectF(at, size), [&] { p_.drawImage(at, *scaled); });
    p_.restore();
    return true;
}

void QtPainter::tileImage(const ui::Image& image, const ui::Rect& rect)
{
    paintOver(toQRect(rect));
    QImage img = wrap(image);
    if (img.isNull())
        return;
    QBrush brush(img);
    brush.setTransform(QTransform::fromScale(1 / image.scale(), 1 / image.scale()));
    const QRectF target = toQRect(rect);
    inBands(p_, target, [&] { p_.fillRect(target, brush); });
}

void QtPainter::drawText(const std::string& text, const ui::Rect& rect, const ui::Font& font, const ui::Color& color)
{
    if (leftOut_) {
        leaveOut(text, rect, font, color);
        return;
    }
    if (!mayShow(textReach(text, rect, font)))
        return;
    const QFont textFont = QtFonts::toQFont(font);
    p_.setFont(textFont);
    p_.setPen(toQColor(color));
    QRectF r = toQRect(rect);
    r.setWidth(std::max(r.width(), 1.0) + 4);
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    const QString line = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const auto runs = emojiRuns({ reinterpret_cast<const char16_t*>(line.utf16()), std::size_t(line.size()) });
    if (runs.empty()) {
        p_.drawText(r, kFlags, line);
        return;
    }
    // Each run in its own font, one after the other, as the line was measured.
    const QFont emoji = emojiFont(textFont);
    const QFontMetricsF textMetrics(textFont);
    const QFontMetricsF emojiMetrics(emoji);
    double x = r.left();
    for (const EmojiRun& run : runs) {
        const QString part = line.mid(qsizetype(run.from), qsizetype(run.to - run.from));
        p_.setFont(run.emoji ? emoji : textFont);
        p_.drawText(QRectF(x, r.top(), std::max(1.0, r.right() - x), r.height()), kFlags, part);
        x += (run.emoji ? emojiMetrics : textMetrics).horizontalAdvance(part);
    }
}

void QtPainter::leaveOut(const std::string& text, const ui::Rect& rect, const ui::Font& font, const ui::Color& color)
{
    const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (shown.trimmed().isEmpty())
        return;
    // Where the glyphs land: drawn with their top at the rect's top, as `drawText` draws them.
    QFontMetricsF metrics(QtFonts::toQFont(font));
    QRectF glyphs = metrics.tightBoundingRect(shown);
    glyphs.translate(rect.x(), rect.y() + metrics.ascent());
    if (p_.hasClipping())
        glyphs = glyphs.intersected(p_.clipBoundingRect());
    if (glyphs.isEmpty())
        return;
    const QRectF box = p_.transform().mapRect(glyphs);
    leftOut_->push_back({ text, color.withAlpha(color.alpha() * p_.opacity()),
        { box.x(), box.y(), box.width(), box.height() }, drawing_ });
}

void QtPainter::paintOver(const QRectF& area)
{
    if (!leftOut_ || leftOut_->empty())
        return;
    QRectF painted = p_.transform().mapRect(area);
    if (p_.hasClipping())
        painted = painted.intersected(p_.transform().mapRect(p_.clipBoundingRect()));
    for (auto& text : *leftOut_) {
        if (text.covered || text.view == drawing_)
            continue;
        const QRectF box(text.box.x(), text.box.y(), text.box.width(), text.box.height());
        const QRectF shared = box.intersected(painted);
        if (shared.width() * shared.height() >= 0.5 * box.width() * box.height())
            text.covered = true;
    }
}

} // namespace qtbackend
