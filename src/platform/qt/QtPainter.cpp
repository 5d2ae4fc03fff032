#include "QtPainter.h"

#include "QtFonts.h"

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

// Qt's raster engine hands a fill of many spans (a picture taller than
// about a hundred device rows) to its thread pool and waits for it, which
// wakes the painting thread a few times for every picture of every paint.
// Drawn in bands this low, even three spans a row (a rounded clip's edges)
// stay under that, so the painter does the work itself; the pixels are the
// same, as each band clips at whole device rows.
constexpr int kBandRows = 16;

// Runs `draw` once for each band of device rows that `area` (logical
// coordinates) covers, clipped to that band, or once when it is low anyway.
template <class Draw> void inBands(QPainter& p, const QRectF& area, Draw draw)
{
    const QTransform device = p.deviceTransform();
    const QRectF covered = device.mapRect(area);
    const int top = int(std::floor(covered.top()));
    const int bottom = int(std::ceil(covered.bottom()));
    if (bottom - top <= kBandRows || device.type() > QTransform::TxScale || !p.device()) {
        draw();
        return;
    }
    // Band edges are set with the world transform reset, where one logical
    // unit is one device pixel over the device's pixel ratio.
    const double ratio = p.device()->devicePixelRatioF();
    const double left = std::floor(covered.left()) / ratio;
    const double width = (std::ceil(covered.right()) - std::floor(covered.left())) / ratio;
    const QTransform world = p.worldTransform();
    for (int row = top; row < bottom; row += kBandRows) {
        const int rows = std::min(kBandRows, bottom - row);
        p.save();
        p.resetTransform();
        p.setClipRect(QRectF(left, row / ratio, width, rows / ratio), Qt::IntersectClip);
        p.setWorldTransform(world);
        draw();
        p.restore();
    }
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
    QImage img = wrap(image);
    if (img.isNull() || rect.isEmpty())
        return;
    paintOver(toQRect(rect));
    if (!image.isResizable()) {
        const QRectF target = toQRect(rect);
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
    p_.setFont(QtFonts::toQFont(font));
    p_.setPen(toQColor(color));
    QRectF r = toQRect(rect);
    r.setWidth(std::max(r.width(), 1.0) + 4);
    p_.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
        QString::fromUtf8(text.data(), qsizetype(text.size())));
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
