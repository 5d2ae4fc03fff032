/*
 * Paints small generated pictures, such as icons, buttons, cards and a street map, from a
 * PictureSpec that carries size, two colours, a text and named options. drawPicture looks the kind
 * up in one table and hands the painter to the matching function. Many of these first call
 * backdrop, which may paint a shape and returns the area left for the mark, then place the mark by
 * fractions of that area so it scales with the picture. Text passes mostly through fillText, which
 * turns it into an outline and fits it to a box. The functions share no state except the painter
 * itself, whose pen and brush carry over from one step to the next.
 */
#include "Painter.h"

#include "GuidePainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <functional>

namespace {

// Doubles as the fallback in many painters when the picture has no valid background colour.
const QColor kWhite(Qt::white);

// The rectangle starts at the painter's origin, not at any position of the picture, so a caller
// that wants a picture elsewhere has to translate the painter first, as drawQr does for its logo.
QRectF bounds(const PictureSpec& s)
{
    return QRectF(0, 0, s.width, s.height);
}

// A centred square of the rectangle's smaller side.
QRectF square(const QRectF& r)
{
    double side = qMin(r.width(), r.height());
    return QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
}

// The margin is a share of the shorter side and is the same on all four edges: a 100 by 40
// rectangle with 0.1 loses 4 on each edge and becomes 92 by 32. A fraction of 0.5 or more leaves
// nothing of the shorter side.
QRectF inset(const QRectF& r, double fraction)
{
    double d = qMin(r.width(), r.height()) * fraction;
    return r.adjusted(d, d, -d, -d);
}

// Round caps reach half the pen width past the end points, so callers that must stay inside a box
// have to leave that much room.
QPen roundPen(const QColor& c, double width)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Fits the outline of `text` into `box` (kept in proportion) and fills it.
void fillText(QPainter& p, const QString& text, const QRectF& box, const QColor& colour, bool bold)
{
    // An empty text or a box without area draws nothing, so callers may pass optional text
    // unchecked.
    if (text.isEmpty() || box.isEmpty())
        return;
    QFont font;
    font.setFamilies({ "DejaVu Sans", "WenQuanYi Micro Hei" });
    // The size only sets the resolution of the outline; the scale below decides how large the text
    // appears.
    font.setPixelSize(100);
    font.setBold(bold);
    QPainterPath path;
    path.addText(0, 0, font, text);
    QRectF r = path.boundingRect();
    // A text of spaces alone has an outline without area, and the division below would then be by
    // zero.
    if (r.isEmpty())
        return;
    // The tighter direction decides: an outline of 200 by 80 in a box of 50 by 40 gives min(0.25,
    // 0.5) = 0.25, so the text becomes 50 by 20 and is centred in the height left over.
    double f = qMin(box.width() / r.width(), box.height() / r.height());
    QTransform t;
    // QTransform applies the last call to a point first: the outline's centre moves to the origin,
    // is scaled there, then moves to the centre of the box. Another order would scale the offsets
    // too and shift the text.
    t.translate(box.center().x(), box.center().y());
    t.scale(f, f);
    t.translate(-r.center().x(), -r.center().y());
    p.fillPath(t.map(path), colour);
}

// Draws the optional shape behind a glyph and returns the area left for it.
QRectF backdrop(QPainter& p, const PictureSpec& s, const QRectF& area)
{
    QString shape = s.option("shape", "none");
    // Without a valid background colour no shape is drawn, even if one is named, and the glyph
    // gets the smaller default margin of a bare icon.
    if (shape == "none" || !s.bg.isValid())
        return inset(area, s.number("pad", 0.08));
    // The half pixel on each edge keeps the antialiased rim inside the picture.
    QRectF sq = square(area).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(s.bg);
    if (shape == "circle") {
        p.drawEllipse(sq);
    } else if (shape == "ring") {
        // A pen paints half its width on either side of its path, so insetting the ellipse by 3%
        // for a 6% pen puts the outer edge of the ring on the edge of the square.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(s.bg, qMax(1.0, sq.width() * 0.06)));
        p.drawEllipse(inset(sq, 0.03));
    } else if (shape == "round") {
        double r = sq.width() * 0.22;
        p.drawRoundedRect(sq, r, r);
    } else if (shape == "fill") {
        // Unlike the other shapes, this one covers the whole area instead of a centred square, its
        // radius is in pixels, and its remaining area keeps the proportions of the picture.
        double r = s.number("radius", 0);
        p.drawRoundedRect(area, r, r);
        return inset(area, s.number("pad", 0.2));
    } else {
        // A shape name that matches none of the above ends up as a plain square.
        p.drawRect(sq);
    }
    // For a circle on a 48 by 48 picture the square is 47 wide, the margin 47 * 0.24 = 11.28, and
    // the glyph gets a box of 24.44 a side.
    return inset(sq, s.number("pad", 0.24));
}

// The middle point is the tip. The three points serve both as an open line for the chevron and as
// a closed polygon for the triangle, so their order matters. A direction other than left, down or
// up points right.
QPolygonF chevronPoints(const QRectF& r, const QString& dir)
{
    if (dir == "left")
        return { { r.right(), r.top() }, { r.left(), r.center().y() }, { r.right(), r.bottom() } };
    if (dir == "down")
        return { { r.left(), r.top() }, { r.center().x(), r.bottom() }, { r.right(), r.top() } };
    if (dir == "up")
        return { { r.left(), r.bottom() }, { r.center().x(), r.top() }, { r.right(), r.bottom() } };
    return { { r.left(), r.top() }, { r.right(), r.center().y() }, { r.left(), r.bottom() } };
}

// A chevron keeps the shape of an arrow head whatever box it is given.
QRectF arrowBox(const QRectF& r, const QString& dir)
{
    bool horizontal = dir == "left" || dir == "right";
    double along = horizontal ? r.width() : r.height();
    double across = horizontal ? r.height() : r.width();
    // Keeps the length along the arrow at 0.55 of its breadth, shrinking whichever side is too
    // long. For a right arrow, 100 by 40 gives a = min(100, 22) = 22 and c = 40; 10 by 40 gives a
    // = 10 and c = 18.2.
    double a = qMin(along, across * 0.55), c = qMin(across, along / 0.55);
    QSizeF size = horizontal ? QSizeF(a, c) : QSizeF(c, a);
    return QRectF(r.center().x() - size.width() / 2, r.center().y() - size.height() / 2, size.width(), size.height());
}

void drawGlyph(QPainter& p, const PictureSpec& s)
{
    QRectF box = backdrop(p, s, bounds(s));
    fillText(p, s.text, box, s.fg, s.option("bold") == "1");
}

void drawChevron(QPainter& p, const PictureSpec& s)
{
    QRectF box = backdrop(p, s, bounds(s));
    double stroke = s.number("stroke", qMax(1.5, qMin(s.width, s.height) * 0.12));
    // Half the stroke is taken off each edge before the arrow is fitted, so the round ends of the
    // line stay within the box.
    QRectF r = arrowBox(box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), s.option("dir", "right"));
    p.setPen(roundPen(s.fg, stroke));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(chevronPoints(r, s.option("dir", "right")));
}

void drawTriangle(QPainter& p, const PictureSpec& s)
{
    QRectF box = backdrop(p, s, bounds(s));
    // The default direction is given twice, here and for the points below, and both must agree,
    // since the box is proportioned for the direction the points are laid out in.
    QRectF r = arrowBox(box, s.option("dir", "down"));
    p.setPen(Qt::NoPen);
    p.setBrush(s.fg);
    p.drawPolygon(chevronPoints(r, s.option("dir", "down")));
}

// Three points by fractions of the rectangle: a short stroke down to the low point at 43% across
// and 70% down, then a long one up to the right. Sets its own pen and clears the brush, so callers
// find both changed afterwards.
void drawTick(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(roundPen(c, qMax(1.5, r.width() * 0.12)));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF { { r.left() + r.width() * 0.24, r.top() + r.height() * 0.52 },
        { r.left() + r.width() * 0.43, r.top() + r.height() * 0.70 },
        { r.left() + r.width() * 0.78, r.top() + r.height() * 0.32 } });
}

void drawCheck(QPainter& p, const PictureSpec& s)
{
    QRectF r = inset(square(bounds(s)), 0.1);
    bool on = s.option("state") == "on";
    bool circle = s.option("shape") == "circle";
    // Half the width as corner radius turns the rounded square into a circle, so both shapes share
    // the same drawing calls.
    double radius = circle ? r.width() / 2 : r.width() * 0.18;
    double line = qMax(1.0, r.width() * 0.07);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.fg);
        p.drawRoundedRect(r, radius, radius);
        drawTick(p, r, kWhite);
        return;
    }
    // The outline is moved inwards by half its width, so its outer edge lies where the filled box
    // of the "on" state ends and the control does not change size when toggled.
    r = r.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setPen(QPen(s.fg, line));
    p.setBrush(s.bg.isValid() ? s.bg : kWhite);
    p.drawRoundedRect(r, radius, radius);
}

void drawRadio(QPainter& p, const PictureSpec& s)
{
    QRectF r = inset(square(bounds(s)), 0.1);
    double line = qMax(1.0, r.width() * 0.08);
    p.setPen(QPen(s.fg, line));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(line / 2, line / 2, -line / 2, -line / 2));
    if (s.option("state") == "on") {
        p.setPen(Qt::NoPen);
        p.setBrush(s.fg);
        // The dot takes 46% of the ring's diameter: on a 50 by 50 picture the ring is 40 wide and
        // the dot 40 - 2 * 10.8 = 18.4.
        p.drawEllipse(inset(r, 0.27));
    }
}

QPainterPath starPath(const QRectF& r)
{
    QPainterPath path;
    // A five-pointed star reaches a full radius up but only about 0.81 of it down, so its centre
    // sits below the middle. In a square of 100 the tip is at 3 and the lower points at about
    // 93.5, which looks centred.
    QPointF c(r.center().x(), r.top() + r.height() * 0.53);
    double outer = r.width() / 2, inner = outer * 0.42;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up because y grows downwards. Even ones
        // lie on the outer circle and odd ones on the inner, which gives the points and the
        // notches.
        double a = -M_PI / 2 + i * M_PI / 5;
        double rad = i % 2 ? inner : outer;
        QPointF pt(c.x() + rad * qCos(a), c.y() + rad * qSin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Fills the shape, or strokes it when the picture asks for an outline.
void fillOrOutline(QPainter& p, const PictureSpec& s, const QPainterPath& path, double strokeWidth)
{
    if (s.option("outline") == "1") {
        p.setPen(roundPen(s.fg, strokeWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else {
        p.fillPath(path, s.fg);
    }
}

void drawStar(QPainter& p, const PictureSpec& s)
{
    QRectF box = backdrop(p, s, bounds(s));
    fillOrOutline(p, s, starPath(square(box)), qMax(1.0, box.width() * 0.07));
}

void drawPlus(QPainter& p, const PictureSpec& s)
{
    QRectF area = bounds(s);
    if (s.option("shape") == "dashed") {
        QRectF r = area.adjusted(1, 1, -1, -1);
        QPen pen(s.fg, 1.2, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(s.bg.isValid() ? s.bg : Qt::transparent);
        p.drawRoundedRect(r, 4, 4);
        // The dashed frame is a tile of its own and skips backdrop; the plus then gets 36% of the
        // centred square's side.
        area = inset(square(r), 0.32);
    } else {
        area = backdrop(p, s, area);
    }
    QRectF r = square(area);
    p.setPen(roundPen(s.fg, s.number("stroke", qMax(1.5, r.width() * 0.14))));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

// A chat bubble drawn to be stretched: the tail sits in the fixed top cap.
void drawBubble(QPainter& p, const PictureSpec& s)
{
    bool right = s.option("tail") == "right";
    double tail = 6;
    // Six pixels are kept free on the side of the tail, so the tip ends at the picture's edge. For
    // a right tail on a width of 40 the body ends at 34 and the tip lies at 40.
    QRectF body = bounds(s).adjusted(right ? 0.5 : tail, 0.5, right ? -tail : -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, 8, 8);
    QPainterPath t;
    double x = right ? body.right() : body.left();
    double dir = right ? 1 : -1;
    // The tail's base starts two pixels inside the body, so uniting the two gives one outline
    // without a line between them. Its height from 12 to 22 is in fixed pixels, below the 8 pixel
    // corner, so only rows under 22 may be stretched.
    t.moveTo(x - dir * 2, 12);
    t.lineTo(x + dir * tail, 16);
    t.lineTo(x - dir * 2, 22);
    t.closeSubpath();
    path = path.united(t);
    // The roles of the colours differ from most painters here: the foreground fills the bubble and
    // the background is its thin border.
    p.setPen(s.bg.isValid() ? QPen(s.bg, 1) : Qt::NoPen);
    p.setBrush(s.fg);
    p.drawPath(path);
}

// The picture mark used by placeholders: a frame with a hill and a sun.
void drawPhotoMark(QPainter& p, const QRectF& box, const QColor& c)
{
    QRectF r = square(box);
    // The frame takes 72% of the square's height with 14% free above and below, which gives a
    // landscape picture centred in it.
    QRectF frame(r.left(), r.top() + r.height() * 0.14, r.width(), r.height() * 0.72);
    double line = qMax(1.0, r.width() * 0.07);
    p.setPen(roundPen(c, line));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, line * 1.5, line * 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(frame.left() + frame.width() * 0.7, frame.top() + frame.height() * 0.3), frame.width() * 0.09,
        frame.width() * 0.09);
    // The foot of the hills stays one line width inside the frame. The outline climbs to a peak at
    // 35% across, dips at 58% and rises to a lower peak at 72%.
    QPolygonF hills { { frame.left() + line, frame.bottom() - line },
        { frame.left() + frame.width() * 0.35, frame.top() + frame.height() * 0.42 },
        { frame.left() + frame.width() * 0.58, frame.top() + frame.height() * 0.7 },
        { frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.56 },
        { frame.right() - line, frame.bottom() - line } };
    p.drawPolygon(hills);
}

void drawPersonMark(QPainter& p, const QRectF& box, const QColor& c)
{
    QRectF r = square(box);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(
        QRectF(r.left() + r.width() * 0.32, r.top() + r.height() * 0.14, r.width() * 0.36, r.height() * 0.36));
    QPainterPath body;
    // The ellipse runs from 56% to 118% of the height, past the foot of the square. Cutting it
    // with the square leaves shoulders with a flat lower edge.
    body.addEllipse(
        QRectF(r.left() + r.width() * 0.14, r.top() + r.height() * 0.56, r.width() * 0.72, r.height() * 0.62));
    QPainterPath clip;
    clip.addRect(r);
    p.drawPath(body.intersected(clip));
}

// The whole picture as a disc or a rectangle, filled with the background.
QPainterPath tileShape(QPainter& p, const PictureSpec& s)
{
    QPainterPath shape;
    if (s.option("shape") == "circle")
        shape.addEllipse(square(bounds(s)));
    else
        shape.addRect(bounds(s));
    if (s.bg.isValid())
        p.fillPath(shape, s.bg);
    // The shape is returned even when there is no background to fill, so a caller can still clip
    // to it.
    return shape;
}

void drawPlaceholder(QPainter& p, const PictureSpec& s)
{
    QRectF r = bounds(s);
    tileShape(p, s);
    // The mark takes the middle 40% of the square, which on a square picture ends at 70% of the
    // height and leaves room for the text line that starts at 80%.
    QRectF mark = inset(square(r), 0.3);
    QString kind = s.option("mark", "photo");
    if (kind == "person")
        drawPersonMark(p, mark, s.fg);
    else if (kind == "sun")
        fillText(p, QString::fromUtf8("\u2600"), mark, s.fg, false);
    else
        drawPhotoMark(p, mark, s.fg);
    if (s.option("error") == "1") {
        // The badge overlaps the mark's lower right corner and sticks out by 12% of its width:
        // with a mark from 30 to 70 it runs from 58 to 74.8. Its rim in the background colour
        // separates it from the mark, so it has to be drawn after it.
        QRectF badge(mark.right() - mark.width() * 0.3, mark.bottom() - mark.height() * 0.3, mark.width() * 0.42,
            mark.width() * 0.42);
        p.setPen(QPen(s.bg.isValid() ? s.bg : kWhite, qMax(1.0, badge.width() * 0.1)));
        p.setBrush(QColor("#E5534B"));
        p.drawEllipse(badge);
        fillText(p, "!", inset(badge, 0.22), kWhite, true);
    }
    if (!s.text.isEmpty()) {
        QRectF line(r.left() + r.width() * 0.15, r.bottom() - r.height() * 0.2, r.width() * 0.7, r.height() * 0.09);
        fillText(p, s.text, line, s.fg, false);
    }
}

void drawGradient(QPainter& p, const PictureSpec& s)
{
    QRectF r = bounds(s);
    // The foreground is the colour at the start, top or left, and the background the colour at the
    // end.
    QLinearGradient g(r.topLeft(), s.option("dir") == "horizontal" ? r.topRight() : r.bottomLeft());
    g.setColorAt(0, s.fg);
    g.setColorAt(1, s.bg);
    p.fillRect(r, g);
    int circles = int(s.number("circles", 0));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < circles; ++i) {
        // Soft rings placed by a fixed rule, so regenerating gives the same bytes.
        double fx = std::fmod(0.17 + i * 0.381966, 1.0), fy = std::fmod(0.11 + i * 0.618034, 1.0);
        // The step i * 7 % 5 runs through 0, 2, 4, 1, 3 and repeats, so neighbouring circles
        // differ in size: 12%, 17%, 22%, 14.5% and 19.5% of the shorter side.
        double rad = qMin(r.width(), r.height()) * (0.12 + 0.1 * ((i * 7) % 5) / 4.0);
        p.setBrush(QColor(255, 255, 255, 28));
        p.drawEllipse(QPointF(r.width() * fx, r.height() * fy), rad, rad);
    }
    if (!s.text.isEmpty()) {
        double h = s.number("textsize", 0.1) * r.height();
        // "textsize" and "texty" are shares of the height, and the latter marks the middle of the
        // line. At a height of 800 the defaults give a line from 360 to 440; a long text turns out
        // smaller, since it must also fit 80% of the width.
        double y = s.number("texty", 0.5) * r.height();
        QRectF line(r.left() + r.width() * 0.1, y - h / 2, r.width() * 0.8, h);
        fillText(p, s.text, line, s.option("textcolor", "#FFFFFF"), s.option("bold") == "1");
    }
}

void drawLogo(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(bounds(s)).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, s.fg.lighter(115));
    g.setColorAt(1, s.fg);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    double radius = r.width() * 0.22;
    p.drawRoundedRect(r, radius, radius);
    // A leaf-shaped drop over the word: the brand mark.
    QRectF mark(r.center().x() - r.width() * 0.14, r.top() + r.height() * 0.14, r.width() * 0.28, r.height() * 0.3);
    QPainterPath leaf;
    // Two curves, mirrored about the middle line, go down the right side and back up the left. The
    // control points level with the bottom make the foot round, while the top, where the curves
    // meet at an angle, stays a point.
    leaf.moveTo(mark.center().x(), mark.top());
    leaf.cubicTo(mark.right() + mark.width() * 0.2, mark.top() + mark.height() * 0.55, mark.right(), mark.bottom(),
        mark.center().x(), mark.bottom());
    leaf.cubicTo(mark.left(), mark.bottom(), mark.left() - mark.width() * 0.2, mark.top() + mark.height() * 0.55,
        mark.center().x(), mark.top());
    p.fillPath(leaf, s.bg.isValid() ? s.bg : kWhite);
    QRectF word(r.left() + r.width() * 0.12, r.top() + r.height() * 0.55, r.width() * 0.76, r.height() * 0.24);
    fillText(p, s.text.isEmpty() ? "Orvalis" : s.text, word, s.bg.isValid() ? s.bg : kWhite, true);
}

void drawPerson(QPainter& p, const PictureSpec& s)
{
    QRectF r = bounds(s);
    QPainterPath shape = tileShape(p, s);
    // The clip must end before the badge is drawn: the badge reaches past the edge of a round tile
    // and would be cut off.
    p.save();
    p.setClipPath(shape);
    // Moved down by 8% of the height, the shoulders run past the lower edge of the tile, and the
    // clip gives them its shape.
    drawPersonMark(p, square(r).adjusted(0, r.height() * 0.08, 0, r.height() * 0.08), s.fg);
    p.restore();
    if (!s.text.isEmpty()) {
        QRectF badge(r.right() - r.width() * 0.38, r.bottom() - r.height() * 0.38, r.width() * 0.36, r.height() * 0.36);
        p.setPen(QPen(kWhite, qMax(1.0, badge.width() * 0.08)));
        p.setBrush(QColor(s.option("badge", "#00D186")));
        p.drawEllipse(badge);
        fillText(p, s.text, inset(badge, 0.24), kWhite, true);
    }
}

// The frame laid over a round head picture: a white ring with a coloured rim
// around the circle at (cx, cy) of radius r, the middle left clear so the
// picture under it shows, and, with a text, a small tag at the lower left.
void drawHeadFrame(QPainter& p, const PictureSpec& s)
{
    const QPointF centre(s.number("cx", s.width / 2), s.number("cy", s.height / 2));
    const double radius = s.number("r", qMin(s.width, s.height) / 2 - 3);
    const QColor rim = s.bg.isValid() ? s.bg : QColor("#BDBBBC");
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s.fg, 2.4));
    // The pen covers the band from radius to radius + 2.4, so nothing is painted over the head
    // picture itself. The rim below covers radius + 2.4 to radius + 3.8 and joins it without a
    // gap; changing one pen width means moving the other circle.
    p.drawEllipse(centre, radius + 1.2, radius + 1.2);
    p.setPen(QPen(rim, 1.4));
    p.drawEllipse(centre, radius + 3.1, radius + 3.1);
    if (s.text.isEmpty())
        return;
    const double tagHeight = s.number("tag", 15);
    // Only the tag's height can be set; its width follows at 1.45 times that, 21.75 for the
    // default 15. The margins of one pixel at the left and two at the foot leave room for its
    // border.
    const QRectF tag(1, s.height - tagHeight - 2, tagHeight * 1.45, tagHeight);
    p.setPen(QPen(s.fg, 1.2));
    p.setBrush(rim);
    p.drawRoundedRect(tag, tagHeight / 2, tagHeight / 2);
    fillText(p, s.text, inset(tag, 0.2), s.fg, true);
}

void drawButton(QPainter& p, const PictureSpec& s)
{
    // With half a pixel off each edge the one pixel border runs through pixel centres, so it stays
    // sharp and is not cut at the picture's edge.
    QRectF r = bounds(s).adjusted(0.5, 0.5, -0.5, -0.5);
    double radius = s.number("radius", qMin(r.height() / 2, 6.0));
    if (s.option("outline") == "1") {
        // An outlined button is white inside unless a fill is given.
        QColor fill(s.option("fill", "#FFFFFF"));
        p.setPen(QPen(s.fg, 1));
        p.setBrush(fill.isValid() ? fill : kWhite);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(s.fg);
    }
    p.drawRoundedRect(r, radius, radius);
    if (!s.text.isEmpty())
        fillText(p, s.text, inset(r, 0.3), s.bg.isValid() ? s.bg : kWhite, s.option("bold") == "1");
}

void drawBar(QPainter& p, const PictureSpec& s)
{
    QRectF r = bounds(s);
    p.setPen(Qt::NoPen);
    p.setBrush(s.fg);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

void drawLine(QPainter& p, const PictureSpec& s)
{
    QRectF r = bounds(s);
    if (s.option("dashed") == "1") {
        // The pen is as wide as the picture is high, and Qt measures dashes in pen widths, so a
        // thicker line also gets longer dashes. Flat caps keep them from growing into the gaps.
        p.setPen(QPen(s.fg, r.height(), Qt::DashLine, Qt::FlatCap));
        p.drawLine(QPointF(0, r.center().y()), QPointF(r.width(), r.center().y()));
        return;
    }
    p.fillRect(r, s.fg);
}

// A strip of scallops used as a decorative edge.
void drawLace(QPainter& p, const PictureSpec& s)
{
    QRectF r = bounds(s);
    if (s.bg.isValid())
        p.fillRect(r, s.bg);
    double d = s.number("scallop", r.height() * 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(s.fg);
    // The solid part ends at the centres of the scallops, so only their lower halves show. At a
    // height of 20 the circles are 10 wide, the strip ends at 15 and the scallops reach down to
    // 20.
    p.drawRect(QRectF(0, 0, r.width(), r.height() - d / 2));
    // The loop advances by the scallop's width, which therefore has to be above zero. The last
    // scallop is cut at the right edge unless the width is a multiple of it.
    for (double x = 0; x < r.width(); x += d)
        p.drawEllipse(QRectF(x, r.height() - d, d, d));
}

void drawDots(QPainter& p, const PictureSpec& s)
{
    QRectF r = bounds(s);
    int active = int(s.number("active", 1));
    // The limit of a fifth of the width makes the row fit: the centres span 3.4 diameters, and
    // with an enlarged dot at one end the whole row takes about 4.5.
    double d = qMin(r.height() * 0.5, r.width() / 5);
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        // "active" counts from 1; a value outside 1 to 3 leaves all the dots in the background
        // colour and at the same size.
        p.setBrush(i + 1 == active ? s.fg : s.bg);
        double cx = r.center().x() + (i - 1) * d * 1.7;
        double dd = i + 1 == active ? d * 1.25 : d;
        p.drawEllipse(QPointF(cx, r.center().y()), dd / 2, dd / 2);
    }
}

// A code-like pattern with three finder squares around the brand mark; it
// is artwork, not a readable code.
void drawQr(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(bounds(s));
    p.fillRect(r, kWhite);
    const int n = 25;
    // Two extra cells make a white border of one cell on each side: a square of 270 gives cells of
    // 10, and cell (0, 0) starts at 10.
    double m = r.width() / (n + 2);
    auto cell = [&](int x, int y) { return QRectF(r.left() + (x + 1) * m, r.top() + (y + 1) * m, m, m); };
    // The inner function copies the corner it is given, since x0 and y0 are gone once the outer
    // one has returned.
    auto finder
        = [&](int x0, int y0) { return [=](int x, int y) { return x >= x0 && x < x0 + 7 && y >= y0 && y < y0 + 7; }; };
    auto f1 = finder(0, 0), f2 = finder(n - 7, 0), f3 = finder(0, n - 7);
    // The filling starts from a hash of the file name instead of a random source, so different
    // files usually get different patterns.
    uint seed = qHash(s.file);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool on;
            if (f1(x, y) || f2(x, y) || f3(x, y)) {
                // Brings any of the three corners to coordinates 0 to 6, so one test draws the
                // outer ring and the 3 by 3 core: column 20 becomes 20 - 18 = 2, the first column
                // of the core.
                int fx = x < 7 ? x : x - (n - 7), fy = y < 7 ? y : y - (n - 7);
                on = fx == 0 || fy == 0 || fx == 6 || fy == 6 || (fx >= 2 && fx <= 4 && fy >= 2 && fy <= 4);
            } else if ((x < 8 && y < 8) || (x >= n - 8 && y < 8) || (x < 8 && y >= n - 8)) {
                // One blank row and column sets each finder square apart from the random cells.
                on = false;
            } else {
                // A linear congruential step that relies on unsigned wraparound. Its low bits
                // repeat after a few steps, so bit 16 is used. It advances only for filling cells,
                // so a change to the loop order or the blank zones changes the whole pattern.
                seed = seed * 1103515245u + 12345u;
                on = (seed >> 16) & 1;
            }
            if (on)
                p.fillRect(cell(x, y), s.fg);
        }
    QRectF centre = inset(r, 0.39);
    // The white patch takes 26% of the side and the logo 22%, so a clear margin separates the logo
    // from the cells.
    p.fillRect(inset(r, 0.37), kWhite);
    PictureSpec logo = s;
    logo.width = logo.height = centre.width();
    logo.fg = QColor("#00D186");
    logo.bg = kWhite;
    logo.text = "Orvalis";
    p.save();
    // drawLogo paints from the origin, so the painter is moved to the logo's corner and put back
    // afterwards.
    p.translate(centre.topLeft());
    drawLogo(p, logo);
    p.restore();
}

void drawCamera(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(backdrop(p, s, bounds(s)));
    double line = qMax(1.2, r.width() * 0.08);
    QRectF body(r.left(), r.top() + r.height() * 0.25, r.width(), r.height() * 0.62);
    QPainterPath path;
    path.addRoundedRect(body, line * 1.4, line * 1.4);
    path.addRect(QRectF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.12, r.width() * 0.4, r.height() * 0.16));
    // The body and the bump on top overlap. With the default odd-even rule that overlap would
    // become a hole; the winding rule keeps it filled, and simplifying merges both into one
    // outline.
    path.setFillRule(Qt::WindingFill);
    path = path.simplified();
    // The lens is cut out of the body, so the picture reads on any background.
    QPointF c = body.center();
    QPainterPath ring;
    ring.addEllipse(c, body.height() * 0.3, body.height() * 0.3);
    QPainterPath lens;
    lens.addEllipse(c, body.height() * 0.18, body.height() * 0.18);
    // The wide disc must be cut out before the small one is added, or the lens would vanish with
    // it. What stays open is a ring between 18% and 30% of the body's height.
    p.fillPath(path.subtracted(ring).united(lens), s.fg);
}

void drawPhoto(QPainter& p, const PictureSpec& s)
{
    drawPhotoMark(p, backdrop(p, s, bounds(s)), s.fg);
}

void drawDot(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(bounds(s)).adjusted(0.5, 0.5, -0.5, -0.5);
    // The background colour serves as a rim here, and without one the dot has no border.
    p.setPen(s.bg.isValid() ? QPen(s.bg, qMax(1.0, r.width() * 0.1)) : Qt::NoPen);
    p.setBrush(s.fg);
    p.drawEllipse(r);
    fillText(p, s.text, inset(r, 0.28), kWhite, true);
}

QPainterPath heartPath(const QRectF& r)
{
    QPainterPath path;
    double w = r.width(), h = r.height(), x = r.left(), y = r.top();
    // From the tip at the foot the first curve climbs the left side to the notch at 24% of the
    // height; the second mirrors it back down the right. The control points lie partly outside the
    // rectangle to give the sides their fullness.
    path.moveTo(x + w / 2, y + h * 0.92);
    path.cubicTo(x - w * 0.05, y + h * 0.55, x + w * 0.02, y + h * 0.02, x + w * 0.5, y + h * 0.24);
    path.cubicTo(x + w * 0.98, y + h * 0.02, x + w * 1.05, y + h * 0.55, x + w / 2, y + h * 0.92);
    return path;
}

void drawHeart(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(backdrop(p, s, bounds(s)));
    fillOrOutline(p, s, heartPath(r), qMax(1.2, r.width() * 0.08));
}

void drawShare(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(backdrop(p, s, bounds(s)));
    double d = r.width() * 0.15;
    // The same length is the discs' radius and their distance from the edges, so they just touch
    // the square: at a side of 100 the centres are (85, 15), (15, 50) and (85, 85) with radius 15.
    QPointF a(r.right() - d, r.top() + d), b(r.left() + d, r.center().y()), c(r.right() - d, r.bottom() - d);
    p.setPen(roundPen(s.fg, qMax(1.2, r.width() * 0.08)));
    p.drawLine(a, b);
    p.drawLine(b, c);
    p.setPen(Qt::NoPen);
    p.setBrush(s.fg);
    for (QPointF pt : { a, b, c })
        p.drawEllipse(pt, d, d);
}

void drawComment(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(backdrop(p, s, bounds(s)));
    double line = qMax(1.2, r.width() * 0.08);
    QRectF body(r.left() + line / 2, r.top() + r.height() * 0.1, r.width() - line, r.height() * 0.66);
    QPainterPath path;
    path.addRoundedRect(body, body.height() * 0.3, body.height() * 0.3);
    QPainterPath tail;
    // The tail starts one line width above the body's lower edge, so the union has no gap and the
    // outline runs around both as one shape.
    tail.moveTo(body.left() + body.width() * 0.22, body.bottom() - line);
    tail.lineTo(body.left() + body.width() * 0.2, r.bottom() - line);
    tail.lineTo(body.left() + body.width() * 0.45, body.bottom() - line);
    path = path.united(tail);
    bool filled = s.option("filled") == "1";
    p.setPen(roundPen(s.fg, line));
    p.setBrush(filled ? QBrush(s.fg) : Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    // The three dots must contrast with the bubble, so in a filled one they take the background
    // colour or white, and in an open one the foreground.
    p.setBrush(filled ? (s.bg.isValid() ? s.bg : kWhite) : s.fg);
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(QPointF(body.center().x() + i * body.width() * 0.22, body.center().y()), line * 0.8, line * 0.8);
}

void drawDownload(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(backdrop(p, s, bounds(s)));
    double line = qMax(1.2, r.width() * 0.09);
    p.setPen(roundPen(s.fg, line));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + r.height() * 0.66));
    p.drawPolyline(QPolygonF { { r.left() + r.width() * 0.25, r.top() + r.height() * 0.42 },
        { r.center().x(), r.top() + r.height() * 0.66 },
        { r.right() - r.width() * 0.25, r.top() + r.height() * 0.42 } });
    p.drawPolyline(QPolygonF { { r.left(), r.top() + r.height() * 0.7 }, { r.left(), r.bottom() },
        { r.right(), r.bottom() }, { r.right(), r.top() + r.height() * 0.7 } });
    if (s.option("done") == "1") {
        // The badge covers the upper right corner of the finished arrow and tray, so it comes
        // last. It uses the width for both sides to stay round.
        QRectF badge(r.right() - r.width() * 0.36, r.top(), r.width() * 0.36, r.width() * 0.36);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#00D186"));
        p.drawEllipse(badge);
        drawTick(p, badge, kWhite);
    }
}

void drawSearch(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(backdrop(p, s, bounds(s)));
    double line = qMax(1.2, r.width() * 0.1);
    QRectF lens(r.left() + line / 2, r.top() + line / 2, r.width() * 0.64, r.height() * 0.64);
    p.setPen(roundPen(s.fg, line));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(lens);
    // The handle starts 36% of the lens's width away from its centre in both directions, about
    // 0.51 diagonally, which is just on the rim. It stops one line width before the corner, so the
    // round cap stays inside the square.
    p.drawLine(
        lens.center() + QPointF(lens.width() * 0.36, lens.height() * 0.36), r.bottomRight() - QPointF(line, line));
}

// A child's gate card: a white card with the child's name ("name=") over a
// real QR code of the text (ZXing's writer), as a camera would see it.
void drawCodeCard(QPainter& p, const PictureSpec& s)
{
    QRectF r = bounds(s);
    p.setPen(Qt::NoPen);
    p.setBrush(s.bg.isValid() ? s.bg : QColor("#00D186"));
    p.drawRoundedRect(r, r.width() * 0.06, r.width() * 0.06);
    QRectF card = r.adjusted(r.width() * 0.05, r.width() * 0.05, -r.width() * 0.05, -r.width() * 0.05);
    p.setBrush(kWhite);
    p.drawRoundedRect(card, r.width() * 0.04, r.width() * 0.04);
    QRectF title(card.left(), card.top() + card.height() * 0.04, card.width(), card.height() * 0.16);
    fillText(p, s.option("name"), title, s.fg, true);
    // The code sits between the name and the card's foot, within the card's
    // middle square: a scanner's square preview shows that square of a
    // portrait picture, so the code is whole in it with white around it.
    const double middleTop = r.center().y() - r.width() / 2, middleBottom = r.center().y() + r.width() / 2;
    // At 300 by 400 the title ends at 89 and the card at 385, while the middle square runs from 50
    // to 350. The code may use 89 to 350; its side is min(210.6, 208.8) = 208.8, placed from 115.1
    // down.
    const double top = qMax(title.bottom(), middleTop), bottom = qMin(card.bottom(), middleBottom);
    const double side = qMin(card.width() * 0.78, (bottom - top) * 0.8);
    QRectF code(card.center().x() - side / 2, (top + bottom - side) / 2, side, side);
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    // No margin is asked of the writer because the white card around the code already provides the
    // quiet zone.
    writer.setMargin(0);
    writer.setEncoding(ZXing::CharacterSet::UTF8);
    // The requested size of 1 by 1 is smaller than any code, so the writer returns its natural
    // size with one bit per module. Scaling happens below with exact fractions instead of whole
    // pixels.
    const ZXing::BitMatrix bits = writer.encode(s.text.toStdString(), 1, 1);
    // Keeps the division below valid should the matrix have no width.
    const int n = qMax(1, bits.width());
    const double m = side / n;
    // One path of all modules: neighbours share their edges, so no hairline
    // of paper shows between them.
    QPainterPath modules;
    modules.setFillRule(Qt::WindingFill);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            if (bits.get(x, y))
                modules.addRect(QRectF(code.left() + x * m, code.top() + y * m, m, m));
    // The pen is still off from the start of the function. An outline here would thicken the dark
    // modules and narrow the white ones.
    p.setBrush(QColor(Qt::black));
    p.drawPath(modules.simplified());
}

void drawFlower(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(bounds(s));
    QPointF c = r.center();
    double petal = r.width() * 0.2;
    p.setPen(Qt::NoPen);
    p.setBrush(s.fg);
    for (int i = 0; i < 5; ++i) {
        // The petals start at the top and follow every 72 degrees. Their outer edges lie 2.25
        // petal radii from the centre, 45% of the width, so they stay inside the square.
        double a = -M_PI / 2 + i * 2 * M_PI / 5;
        p.drawEllipse(QPointF(c.x() + qCos(a) * petal * 1.25, c.y() + qSin(a) * petal * 1.25), petal, petal);
    }
    // The white middle is slightly larger than a petal and is painted last, hiding the area where
    // the petals meet.
    QRectF heart(c.x() - petal * 1.15, c.y() - petal * 1.15, petal * 2.3, petal * 2.3);
    p.setBrush(kWhite);
    p.drawEllipse(heart);
    fillText(p, s.text, inset(heart, 0.2), s.bg.isValid() ? s.bg : s.fg, true);
}

// A soft panel, stretchable, optionally with a small notch pointing up.
void drawPanel(QPainter& p, const PictureSpec& s)
{
    QRectF r = bounds(s).adjusted(0.5, 0.5, -0.5, -0.5);
    // The body moves down by the notch's height, so a panel with a notch has five pixels less for
    // its content.
    double notch = s.option("tail") == "up" ? 5 : 0;
    QPainterPath path;
    double radius = s.number("radius", 4);
    path.addRoundedRect(r.adjusted(0, notch, 0, 0), radius, radius);
    if (notch > 0) {
        QPainterPath t;
        // The base lies half a pixel below the body's upper edge, which lets the union close
        // without a seam. The notch sits at fixed pixels from 12 to 22, so stretching has to
        // happen to the right of it.
        t.moveTo(12, notch + 1);
        t.lineTo(17, 0.5);
        t.lineTo(22, notch + 1);
        t.closeSubpath();
        path = path.united(t);
    }
    p.setPen(s.fg.isValid() && s.option("border", "1") == "1" ? QPen(s.fg, 1) : Qt::NoPen);
    p.setBrush(s.bg.isValid() ? s.bg : kWhite);
    p.drawPath(path);
}

void drawPlay(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(backdrop(p, s, bounds(s)));
    QString mode = s.option("mode", "play");
    p.setPen(Qt::NoPen);
    p.setBrush(s.fg);
    if (mode == "pause") {
        // The bars run from 18% to 40% and from 60% to 82% of the width, which keeps the pair
        // centred. A mode other than "pause" gives the triangle.
        p.drawRoundedRect(QRectF(r.left() + r.width() * 0.18, r.top(), r.width() * 0.22, r.height()), 1, 1);
        p.drawRoundedRect(QRectF(r.right() - r.width() * 0.4, r.top(), r.width() * 0.22, r.height()), 1, 1);
        return;
    }
    p.drawPolygon(QPolygonF { { r.left() + r.width() * 0.15, r.top() }, { r.right(), r.center().y() },
        { r.left() + r.width() * 0.15, r.bottom() } });
}

// A map pin with a hole, the point at the bottom centre.
void drawPin(QPainter& p, const PictureSpec& s)
{
    QRectF r = backdrop(p, s, bounds(s));
    // The head is as wide as it is high and takes at most three quarters of the height, leaving at
    // least a quarter for the point.
    double w = qMin(r.width(), r.height() * 0.75);
    QRectF head(r.center().x() - w / 2, r.top(), w, w);
    QPainterPath path;
    path.moveTo(r.center().x(), r.bottom());
    // Qt counts angles anticlockwise from the right, so the arc starts at the lower left, at 210
    // degrees, and goes clockwise over the top to -30 at the lower right. arcTo itself adds the
    // line from the tip to the start; closing the path adds the other side.
    path.arcTo(head, 210, -240);
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(head.center(), w * 0.18, w * 0.18);
    p.fillPath(path.subtracted(hole), s.fg);
}

void drawLock(QPainter& p, const PictureSpec& s)
{
    QRectF r = square(backdrop(p, s, bounds(s)));
    double line = qMax(1.2, r.width() * 0.1);
    QRectF shackle(r.left() + r.width() * 0.26, r.top() + line / 2, r.width() * 0.48, r.height() * 0.6);
    p.setPen(roundPen(s.fg, line));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, so this is the upper half of the ellipse.
    p.drawArc(shackle, 0, 180 * 16);
    // The legs go on from the ends of the arc to 45% of the height, while the body starts at 42%,
    // so the overlap hides their round ends.
    p.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), r.top() + r.height() * 0.45));
    p.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), r.top() + r.height() * 0.45));
    QRectF body(r.left() + r.width() * 0.12, r.top() + r.height() * 0.42, r.width() * 0.76, r.height() * 0.56);
    QPainterPath path;
    path.addRoundedRect(body, line, line);
    QPainterPath keyhole;
    keyhole.addEllipse(body.center(), line * 0.7, line * 0.7);
    p.fillPath(path.subtracted(keyhole), s.fg);
}

// A plain street map of a district: blocks, a park, a canal, and four
// streets each way at 1/8, 3/8, 5/8 and 7/8 of the picture, named by the
// text ("east-west 1|...|east-west 4|north-south 1|...|north-south 4", the
// east-west streets from the north).
void drawDistrict(QPainter& p, const PictureSpec& s)
{
    QRectF r = bounds(s);
    p.fillRect(r, QColor("#EFEBE3"));
    const QStringList names = s.text.split('|');
    const double fractions[] = { 0.125, 0.375, 0.625, 0.875 };
    const double street = qMax(8.0, r.width() / 48);
    // Blocks between the streets, a few of them parks.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            // Each block spans the space between two street edges, or from the picture's edge for
            // the outer rows and columns. At a width of 480 a street is 10 wide and column 1 runs
            // from 65 to 175; the margin of 3 leaves 68 to 172.
            double top = row == 0 ? r.top() : r.top() + r.height() * fractions[row - 1] + street / 2;
            double bottom = row == 4 ? r.bottom() : r.top() + r.height() * fractions[row] - street / 2;
            double left = col == 0 ? r.left() : r.left() + r.width() * fractions[col - 1] + street / 2;
            double right = col == 4 ? r.right() : r.left() + r.width() * fractions[col] - street / 2;
            QRectF block(left + 3, top + 3, right - left - 6, bottom - top - 6);
            const bool park = (row == 1 && col == 3) || (row == 3 && col == 1);
            p.setPen(Qt::NoPen);
            p.setBrush(park ? QColor("#C8E6B0") : QColor("#E2DDD3"));
            p.drawRoundedRect(block, 3, 3);
        }
    }
    // A canal across the south-east.
    QPainterPath canal;
    canal.moveTo(r.left() + r.width() * 0.5, r.bottom());
    canal.cubicTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.8, r.left() + r.width() * 0.8,
        r.top() + r.height() * 0.75, r.right(), r.top() + r.height() * 0.72);
    p.setPen(QPen(QColor("#A9D3F0"), street * 0.9, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(canal);
    QFont font;
    font.setFamilies({ "WenQuanYi Micro Hei", "DejaVu Sans" });
    font.setPixelSize(int(qMax(9.0, street * 0.85)));
    p.setFont(font);
    // All the grey casings are drawn before any white street. If each street got both at once, the
    // casing of a later one would cut across the earlier ones at the crossings. Two pixels more
    // width leave a grey edge of one on each side.
    for (int i = 0; i < 4; ++i) {
        const double y = r.top() + r.height() * fractions[i];
        const double x = r.left() + r.width() * fractions[i];
        p.setPen(QPen(QColor("#CFC8BA"), street + 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    for (int i = 0; i < 4; ++i) {
        const double y = r.top() + r.height() * fractions[i];
        const double x = r.left() + r.width() * fractions[i];
        p.setPen(QPen(QColor("#FFFFFF"), street, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    p.setPen(QColor("#6B6B6B"));
    for (int i = 0; i < 4; ++i) {
        const double y = r.top() + r.height() * fractions[i];
        const double x = r.left() + r.width() * fractions[i];
        for (int k = 0; k < 2; ++k) {
            // A quarter and three quarters of the width lie midway between two streets, so the
            // east-west names appear twice, between crossings.
            const double along = r.width() * (0.25 + 0.5 * k);
            // Entries 0 to 3 name the east-west streets and 4 to 7 the north-south ones. A shorter
            // list just leaves the remaining streets without a name.
            if (i < names.size())
                p.drawText(QRectF(r.left() + along - 60, y - street / 2, 120, street), Qt::AlignCenter, names[i]);
            if (i + 4 < names.size()) {
                p.save();
                // Moving to the street first and then turning makes the label's centre the origin,
                // so the same rectangle serves for each street and the text reads downwards.
                p.translate(x, r.top() + along);
                p.rotate(90);
                p.drawText(QRectF(-60, -street / 2, 120, street), Qt::AlignCenter, names[i + 4]);
                p.restore();
            }
        }
    }
}

// The table is built on the first call and kept. A new kind needs a function with this signature
// and an entry here; the key is what a picture's kind is matched against.
const QMap<QString, std::function<void(QPainter&, const PictureSpec&)>>& painters()
{
    static const QMap<QString, std::function<void(QPainter&, const PictureSpec&)>> table {
        { "glyph", drawGlyph },
        { "district", drawDistrict },
        { "chevron", drawChevron },
        { "triangle", drawTriangle },
        { "check", drawCheck },
        { "radio", drawRadio },
        { "star", drawStar },
        { "plus", drawPlus },
        { "bubble", drawBubble },
        { "placeholder", drawPlaceholder },
        { "gradient", drawGradient },
        { "logo", drawLogo },
        { "person", drawPerson },
        { "button", drawButton },
        { "headframe", drawHeadFrame },
        { "bar", drawBar },
        { "line", drawLine },
        { "lace", drawLace },
        { "dots", drawDots },
        { "qr", drawQr },
        { "camera", drawCamera },
        { "photo", drawPhoto },
        { "dot", drawDot },
        { "heart", drawHeart },
        { "share", drawShare },
        { "comment", drawComment },
        { "download", drawDownload },
        { "search", drawSearch },
        { "flower", drawFlower },
        { "codecard", drawCodeCard },
        { "panel", drawPanel },
        { "play", drawPlay },
        { "pin", drawPin },
        { "lock", drawLock },
        { "guide", drawGuidePage },
    };
    return table;
}

} // namespace

double PictureSpec::number(const QString& key, double fallback) const
{
    bool ok = false;
    double v = options.value(key).toDouble(&ok);
    return ok ? v : fallback;
}

bool drawPicture(QPainter& painter, const PictureSpec& picture)
{
    auto it = painters().find(picture.kind);
    // An unknown kind returns false before the painter is touched, so the caller can report it.
    if (it == painters().end())
        return false;
    // Set before the call because the painters rely on smooth edges for their fractional
    // coordinates. The hints, like the last pen and brush, stay on the painter afterwards.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    (*it)(painter, picture);
    return true;
}
