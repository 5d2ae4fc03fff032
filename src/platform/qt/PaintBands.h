#pragma once

#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace qtbackend {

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
    QRectF covered = device.mapRect(area);
    // Only the rows the clip lets through are drawn (a repaint of a small
    // rectangle over a tall picture).
    if (p.hasClipping() && device.type() <= QTransform::TxScale) {
        covered &= device.mapRect(p.clipBoundingRect());
        if (covered.isEmpty())
            return;
    }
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

} // namespace qtbackend
