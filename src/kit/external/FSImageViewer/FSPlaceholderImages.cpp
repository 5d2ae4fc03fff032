/*
 * Draws the viewer's error picture in code and keeps it in a per-environment holder. errorImage
 * draws on the first request and hands out the same image afterwards. The drawing takes two
 * passes, each clipping a canvas to a shape and filling it with one colour: first the triangle,
 * then the mark on top.
 */
#include "FSPlaceholderImages.h"

#include "platform/os/Environment.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/Path.h"
#include "platform/ui/Screen.h"

#include <array>
#include <cmath>

namespace {

struct ErrorImageHolder {
    ui::ImagePtr image;
};

constexpr ui::Size kCanvasSize { 320, 480 };

// A closed outline through `corners`, each corner rounded over `radius` points.
ui::Path roundedPolygon(const std::array<ui::Point, 3>& corners, double radius)
{
    auto toward = [radius](ui::Point from, ui::Point to) {
        double dx = to.x - from.x, dy = to.y - from.y;
        double length = std::hypot(dx, dy);
        // The share of the edge to cut off, at most half, so the curves at both ends cannot
        // overlap. From (236, 291) towards (100, 291) the length is 136, and radius 10 gives the
        // point (226, 291). Coinciding points give 0 instead of a division by zero.
        double t = length > 0 ? std::min(radius / length, 0.5) : 0;
        return ui::Point { from.x + dx * t, from.y + dy * t };
    };
    ui::Path path;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        ui::Point corner = corners[i];
        // Adding n first keeps the unsigned index from wrapping below zero: for i = 0 of 3 it
        // gives 2.
        ui::Point prev = corners[(i + n - 1) % n];
        ui::Point next = corners[(i + 1) % n];
        ui::Point in = toward(corner, prev);
        if (i == 0)
            path.moveTo(in);
        else
            path.lineTo(in);
        path.quadTo(corner, toward(corner, next));
    }
    path.close();
    return path;
}

ui::ImagePtr drawErrorImage()
{
    const ui::Rect all { { 0, 0 }, kCanvasSize };
    auto triangle = ui::ImageCanvas::create(kCanvasSize, ui::Screen::scale(), false);
    if (!triangle)
        return nullptr;
    triangle->clipPath(roundedPolygon({ ui::Point { 168, 180 }, ui::Point { 236, 291 }, ui::Point { 100, 291 } }, 10));
    triangle->drawImage(*ui::Image::filled(ui::Color(0.333, 0.333, 0.333, 1), kCanvasSize), all);
    auto grey = triangle->image();

    // A new canvas starts without the triangle's clip. If it cannot be created, the plain triangle
    // is returned.
    auto canvas = ui::ImageCanvas::create(kCanvasSize, ui::Screen::scale(), false);
    if (!canvas || !grey)
        return grey;
    canvas->drawImage(*grey, all);
    ui::Path mark;
    // Bar and dot are both centred on x = 168, directly below the triangle's tip.
    mark.addRoundedRect({ 160, 207, 16, 55 }, 7);
    mark.addEllipse({ 161, 276, 14, 9.5 });
    canvas->clipPath(mark);
    canvas->drawImage(*ui::Image::filled(ui::Color::white(), kCanvasSize), all);
    return canvas->image();
}

} // namespace

ui::ImagePtr FSPlaceholderImages::errorImage()
{
    auto holder = os::Environment::current().singleton<ErrorImageHolder>();
    // A failed drawing leaves the holder empty, so the next call tries again.
    if (!holder->image)
        holder->image = drawErrorImage();
    return holder->image;
}
