/*
 * Paints one page of an illustrated guide: a backdrop, one of three scenes, a welcome line and a
 * row of page dots. Everything is placed by hand on a 375 x 667 page, and drawGuidePage scales the
 * painter so that the scenes can ignore the real size. The scenes are built from small shared
 * shapes, painted from back to front, so the order of calls decides what covers what. Shapes and
 * scenes leave the painter without a pen but do not put the brush back, so a brush has to be set
 * again after calling one.
 */
#include "GuidePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

namespace {

// Colours shared by the scenes. The main green is not among them because it comes from the
// picture's spec.
const QColor kSkin("#FFD9B8");
const QColor kHair("#4A3B34");
const QColor kOrange("#FF9F43");
const QColor kYellow("#FFC23D");
const QColor kPink("#FF6B81");
const QColor kBlue("#5B9DFF");
const QColor kLine("#CDEFE0");

// A standing figure: head, hair and a rounded body; `h` is the whole height.
void figure(QPainter& p, QPointF foot, double h, const QColor& clothes)
{
    // This is the head's radius, not its height. With h = 140 and the foot at y 368 the radius is
    // 28 and the centre lies at y 256, so the top of the head is at 228, exactly h above the foot.
    const double head = h * 0.2;
    const QPointF headCentre(foot.x(), foot.y() - h + head);
    p.setPen(Qt::NoPen);
    QPainterPath body;
    const double w = h * 0.46;
    // The body starts 1.05 radii below the head's centre, which leaves a thin gap under the chin.
    body.addRoundedRect(
        QRectF(foot.x() - w / 2, headCentre.y() + head * 1.05, w, foot.y() - headCentre.y() - head * 1.05), w * 0.35,
        w * 0.35);
    p.fillPath(body, clothes);
    p.setBrush(kSkin);
    p.drawEllipse(headCentre, head, head);
    QPainterPath hair;
    hair.moveTo(headCentre.x() - head, headCentre.y());
    // Qt counts angles counter-clockwise from the right, so 180 with a sweep of -180 runs from the
    // left over the top to the right. It starts at the point of the moveTo, so no extra line is
    // drawn. The curve back bends upwards in the middle and leaves the forehead free.
    hair.arcTo(QRectF(headCentre.x() - head, headCentre.y() - head, 2 * head, 2 * head), 180, -180);
    hair.quadTo(headCentre.x(), headCentre.y() - head * 0.35, headCentre.x() - head, headCentre.y());
    p.fillPath(hair, kHair);
    // Eyes and a smile, so the figures look friendly at any size.
    p.setBrush(kHair);
    p.drawEllipse(QPointF(headCentre.x() - head * 0.38, headCentre.y() + head * 0.15), head * 0.09, head * 0.09);
    p.drawEllipse(QPointF(headCentre.x() + head * 0.38, headCentre.y() + head * 0.15), head * 0.09, head * 0.09);
    // The pen follows the head's size but never gets thinner than one page unit, which matters for
    // heads with a radius below 12.5.
    p.setPen(QPen(kHair, qMax(1.0, head * 0.08), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree. From 200 over 140 degrees the arc passes 270, the
    // bottom of its box, which makes it a smile.
    p.drawArc(
        QRectF(headCentre.x() - head * 0.3, headCentre.y() + head * 0.1, head * 0.6, head * 0.45), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
}

// A round head picture: a disc with a person's outline in it.
void avatar(QPainter& p, QPointF centre, double r, const QColor& colour)
{
    QPainterPath disc;
    disc.addEllipse(centre, r, r);
    p.fillPath(disc, colour);
    // The shoulders reach 1.38 r below the centre, so they are clipped to the disc. The clip has
    // to be gone before the white ring is drawn, as half of the ring's width lies outside the
    // disc.
    p.save();
    p.setClipPath(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(QPointF(centre.x(), centre.y() - r * 0.18), r * 0.34, r * 0.34);
    p.drawEllipse(QPointF(centre.x(), centre.y() + r * 0.78), r * 0.66, r * 0.6);
    p.restore();
    p.setPen(QPen(Qt::white, qMax(1.5, r * 0.1)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r, r);
    p.setPen(Qt::NoPen);
}

// Draws only the stroke; r sets its scale, and the mark spans from 0.45 r left of the centre to
// 0.5 r right of it.
void tick(QPainter& p, QPointF centre, double r, const QColor& colour)
{
    p.setPen(QPen(colour, r * 0.22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF { { centre.x() - r * 0.45, centre.y() }, { centre.x() - r * 0.1, centre.y() + r * 0.35 },
        { centre.x() + r * 0.5, centre.y() - r * 0.35 } });
    p.setPen(Qt::NoPen);
}

// The outline starts at the lower tip, climbs the left lobe to the notch and comes back down the
// mirrored right lobe. The heart is about as tall as size and somewhat wider.
void heart(QPainter& p, QPointF centre, double size, const QColor& colour)
{
    QPainterPath path;
    const double s = size / 2;
    path.moveTo(centre.x(), centre.y() + s);
    path.cubicTo(centre.x() - s * 2.1, centre.y() - s * 0.2, centre.x() - s * 0.9, centre.y() - s * 1.7, centre.x(),
        centre.y() - s * 0.6);
    path.cubicTo(centre.x() + s * 0.9, centre.y() - s * 1.7, centre.x() + s * 2.1, centre.y() - s * 0.2, centre.x(),
        centre.y() + s);
    p.fillPath(path, colour);
}

// Grey bars standing for lines of text in a card or a bubble.
void textBars(QPainter& p, const QRectF& area, int lines, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Each line gets an equal slice, and its bar fills 45% of it. An area of 150 x 40 with 2 lines
    // gives bars 9 high at 5 and 25 from the top, 150 and 90 wide, because the last of several
    // lines is shortened.
    const double step = area.height() / lines;
    for (int i = 0; i < lines; ++i) {
        const double w = area.width() * (i + 1 == lines && lines > 1 ? 0.6 : 1.0);
        p.drawRoundedRect(
            QRectF(area.left(), area.top() + i * step + step * 0.25, w, step * 0.45), step * 0.22, step * 0.22);
    }
}

// The morning check at the school gate: a teacher greets a child under the
// gate's arch and ticks the check off.
void drawGate(QPainter& p, const QColor& green)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(305, 118), 22, 22);
    p.setPen(QPen(kYellow, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        // The point is turned about the origin first and moved to the sun afterwards; with the two
        // calls swapped the rays would swing around the page's corner. Mapping the points leaves
        // the painter's own scale alone.
        t.translate(305, 118);
        t.rotate(i * 45);
        p.drawLine(t.map(QPointF(0, 29)), t.map(QPointF(0, 36)));
    }
    p.setPen(Qt::NoPen);

    // The ground and the gate.
    p.setBrush(QColor("#C9F2DF"));
    // The ground's top at y 368 is also the foot of both figures, so these values have to move
    // together.
    p.drawRoundedRect(QRectF(40, 368, 295, 12), 6, 6);
    const QColor pillar = green.darker(115);
    p.setBrush(pillar);
    p.drawRoundedRect(QRectF(70, 200, 26, 172), 6, 6);
    p.drawRoundedRect(QRectF(279, 200, 26, 172), 6, 6);
    QPainterPath arch;
    arch.moveTo(60, 210);
    arch.quadTo(187.5, 140, 315, 210);
    arch.lineTo(315, 228);
    arch.quadTo(187.5, 160, 60, 228);
    arch.closeSubpath();
    p.fillPath(arch, green);
    // A pennant on the arch.
    p.setPen(QPen(pillar, 3, Qt::SolidLine, Qt::RoundCap));
    // The upper curve of the arch peaks halfway between its ends and its control point, at (210 +
    // 140) / 2 = 175. The pole's foot at 176 therefore stands on the arch and must follow any
    // change to it.
    p.drawLine(QPointF(187.5, 176), QPointF(187.5, 128));
    p.setPen(Qt::NoPen);
    QPainterPath flag;
    flag.moveTo(189, 129);
    flag.lineTo(216, 138);
    flag.lineTo(189, 148);
    flag.closeSubpath();
    p.fillPath(flag, kOrange);

    figure(p, QPointF(150, 368), 140, green);
    // The teacher's clipboard with the check ticked.
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor("#7D7D7D"), 1.5));
    // Painted after the teacher, so that it lies over the edge of the body.
    p.drawRoundedRect(QRectF(158, 290, 30, 38), 3, 3);
    p.setPen(Qt::NoPen);
    textBars(p, QRectF(163, 298, 20, 22), 3, QColor("#BDBBBC"));

    figure(p, QPointF(232, 368), 96, kOrange);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(248, 300, 16, 34), 5, 5);

    // The result above them: a white badge with a green tick.
    p.setBrush(QColor(0, 0, 0, 18));
    // The shadow is one unit larger than the badge and shifted by 1 and 2, so a thin rim stays
    // visible once the badge covers it.
    p.drawEllipse(QPointF(192, 245), 21, 21);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(191, 243), 20, 20);
    tick(p, QPointF(191, 243), 18, green);
}

// The class circle: a feed card with a grid of photos, ringed by the class.
void drawCircle(QPainter& p, const QColor& green)
{
    const QPointF centre(187.5, 262);
    p.setPen(QPen(green.lighter(150), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 148, 148);
    p.setPen(Qt::NoPen);

    // The card's centre is (187.5, 262), the same as the ring's.
    QRectF card(117, 150, 141, 224);
    p.setBrush(QColor(0, 0, 0, 20));
    p.drawRoundedRect(card.translated(0, 4), 14, 14);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 14, 14);
    // The card's green header follows its rounded top corners.
    QPainterPath cardShape;
    cardShape.addRoundedRect(card, 14, 14);
    p.save();
    p.setClipPath(cardShape);
    p.fillRect(QRectF(card.left(), card.top(), card.width(), 40), green);
    p.restore();
    avatar(p, QPointF(card.left() + 20, card.top() + 20), 11, green.darker(120));
    textBars(p, QRectF(card.left() + 38, card.top() + 12, 70, 16), 1, QColor(255, 255, 255, 200));

    const QColor tiles[] = { QColor("#FFE3B3"), QColor("#CFE3FF"), QColor("#FFD1DA"), QColor("#D5F5E6"),
        QColor("#FFF0B3"), QColor("#E3D9FF") };
    // Three tiles and two gaps take 123 of the card's 141 units, which leaves a margin of 9 on
    // either side.
    const double side = 37, gap = 6, left = card.left() + (card.width() - 3 * side - 2 * gap) / 2;
    for (int i = 0; i < 6; ++i) {
        // The remainder gives the column and the quotient the row: tile 4 is column 1, row 1, at x
        // 169 and y 247.
        QRectF tile(left + (i % 3) * (side + gap), card.top() + 54 + (i / 3) * (side + gap), side, side);
        p.setBrush(tiles[i]);
        p.drawRoundedRect(tile, 5, 5);
        // A hill and a sun in every photo.
        QPainterPath hill;
        hill.moveTo(tile.left(), tile.bottom() - 4);
        hill.quadTo(tile.center().x(), tile.top() + side * 0.35, tile.right(), tile.bottom() - 4);
        hill.lineTo(tile.right(), tile.bottom());
        hill.lineTo(tile.left(), tile.bottom());
        // The clip keeps the hill inside the tile's rounded corners. Without the restore the next
        // tile would be cut off by this tile's clip.
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(tile, 5, 5);
        p.setClipPath(clip);
        p.fillPath(hill, tiles[i].darker(118));
        p.restore();
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(tile.right() - 9, tile.top() + 9), 4, 4);
    }
    textBars(p, QRectF(card.left() + 14, card.top() + 146, card.width() - 28, 34), 2, QColor("#E6E6E6"));
    heart(p, QPointF(card.left() + 26, card.bottom() - 22), 14, kPink);
    p.setBrush(QColor("#BDBBBC"));
    p.drawRoundedRect(QRectF(card.left() + 40, card.bottom() - 26, 22, 8), 4, 4);
    // A comment mark: an outlined bubble with a tail.
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(card.right() - 42, card.bottom() - 30, 20, 14), 5, 5);
    QPainterPath bubbleTail;
    bubbleTail.moveTo(card.right() - 37, card.bottom() - 17);
    bubbleTail.lineTo(card.right() - 38, card.bottom() - 11);
    bubbleTail.lineTo(card.right() - 31, card.bottom() - 17);
    bubbleTail.closeSubpath();
    p.setPen(QPen(QColor("#9A9A9A"), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    // Uniting the two shapes removes the line that would otherwise cross where the tail joins. The
    // tail starts one unit inside the bubble so that they overlap.
    p.drawPath(bubble.united(bubbleTail));
    p.setPen(Qt::NoPen);

    // The class around the card.
    const QPointF seats[] = { { 62, 186 }, { 312, 186 }, { 44, 318 }, { 330, 318 }, { 110, 396 }, { 265, 396 } };
    // Paired with the seats by index, so both arrays need an entry for each of the loop's six
    // steps. The seats lie 146 to 155 units from the centre, close enough to the ring of 148 for
    // every head to cover it.
    const QColor colours[] = { kOrange, kBlue, kPink, green, kYellow, QColor("#9B7BFF") };
    for (int i = 0; i < 6; ++i)
        avatar(p, seats[i], 21, colours[i]);
}

// Talking with parents: the teacher's message and the parent's answer.
void drawChat(QPainter& p, const QColor& green)
{
    // Each bubble's tail ends level with the edge of its head picture: 78 + 30 = 108 and 297 - 30
    // = 267. Moving a picture means moving the tip of its tail as well.
    avatar(p, QPointF(78, 190), 30, green);
    avatar(p, QPointF(297, 330), 30, kOrange);

    QPainterPath out;
    out.addRoundedRect(QRectF(120, 160, 190, 66), 16, 16);
    QPainterPath outTail;
    outTail.moveTo(124, 182);
    outTail.lineTo(108, 196);
    outTail.lineTo(132, 196);
    outTail.closeSubpath();
    p.fillPath(out.united(outTail), green);
    textBars(p, QRectF(138, 174, 150, 40), 2, QColor(255, 255, 255, 220));

    QPainterPath in;
    in.addRoundedRect(QRectF(65, 298, 190, 66), 16, 16);
    QPainterPath inTail;
    inTail.moveTo(251, 320);
    inTail.lineTo(267, 334);
    inTail.lineTo(243, 334);
    inTail.closeSubpath();
    // This bubble is outlined as well as filled, so bubble and tail must be one shape or the
    // outline would show the join.
    QPainterPath answer = in.united(inTail);
    p.fillPath(answer.translated(0, 3), QColor(0, 0, 0, 18));
    p.fillPath(answer, Qt::white);
    p.setPen(QPen(kLine, 1.5));
    p.drawPath(answer);
    p.setPen(Qt::NoPen);
    textBars(p, QRectF(83, 312, 150, 40), 2, QColor("#DADADA"));

    heart(p, QPointF(190, 262), 26, kPink);
    heart(p, QPointF(222, 250), 12, kPink.lighter(120));
    heart(p, QPointF(160, 272), 10, kPink.lighter(130));
}

// The welcome line, bold, centred, shrunk only when it would not fit.
void welcomeLine(QPainter& p, const QString& text, const QRectF& line, const QColor& colour)
{
    QFont font;
    font.setFamilies({ "WenQuanYi Micro Hei", "DejaVu Sans" });
    font.setBold(true);
    font.setPixelSize(int(line.height()));
    // Measured at full size first. A text 400 wide on a line of 327 x 24 gets int(24 * 327 / 400)
    // = 19 pixels, rounded down so that it stays inside. An empty text has width 0 and never
    // reaches the division.
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > line.width())
        font.setPixelSize(int(line.height() * line.width() / width));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(line, Qt::AlignCenter, text);
    p.setPen(Qt::NoPen);
}

void pageDots(QPainter& p, int page, int pages, double y, const QColor& green)
{
    const double dot = 8, gap = 8, active = 22;
    // One wide mark and pages - 1 dots with their gaps: 3 pages take 2 * 16 + 22 = 54, so the row
    // starts at 160.5 and is centred on the page. Pages count from 1; a number outside the range
    // would highlight none and leave the row off centre.
    const double total = (pages - 1) * (dot + gap) + active;
    double x = 187.5 - total / 2;
    p.setPen(Qt::NoPen);
    for (int i = 1; i <= pages; ++i) {
        const double w = i == page ? active : dot;
        p.setBrush(i == page ? green : QColor("#D5F0E4"));
        p.drawRoundedRect(QRectF(x, y - dot / 2, w, dot), dot / 2, dot / 2);
        x += w + gap;
    }
}

} // namespace

void drawGuidePage(QPainter& p, const PictureSpec& s)
{
    // Drawn on a 375 x 667 page and scaled to the picture's size.
    p.save();
    // The two directions scale separately: 750 x 1334 doubles both, while a picture of other
    // proportions stretches the drawing.
    p.scale(s.width / 375.0, s.height / 667.0);
    const QColor green = s.fg;
    QLinearGradient backdrop(0, 0, 0, 667);
    backdrop.setColorAt(0, Qt::white);
    backdrop.setColorAt(1, s.bg.isValid() ? s.bg : QColor("#EAFBF3"));
    p.fillRect(QRectF(0, 0, 375, 667), backdrop);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#E3F9EF"));
    // This disc shares its centre with the ring in drawCircle and is 12 units larger, so the ring
    // lies inside it.
    p.drawEllipse(QPointF(187.5, 262), 160, 160);
    p.setBrush(QColor("#F0FCF6"));
    p.drawEllipse(QPointF(40, 470), 34, 34);
    p.drawEllipse(QPointF(340, 80), 26, 26);

    // Any other value, an absent one included, falls through to the chat scene.
    const QString scene = s.option("scene");
    if (scene == "gate")
        drawGate(p, green);
    else if (scene == "circle")
        drawCircle(p, green);
    else
        drawChat(p, green);

    welcomeLine(p, s.text, QRectF(24, 452, 327, 24), QColor(s.option("textcolor", "#00A86B")));
    const int pages = int(s.number("pages", 3));
    pageDots(p, int(s.number("page", 1)), pages, 628, green);
    // Takes back the scale, and with it the font, pen and brush set along the way, so the caller's
    // painter is as it was.
    p.restore();
}
