/*
 * Shows one picture on a flat map where a degree of latitude and a degree of longitude take the
 * same number of points. The centre and the zoom level decide what is seen: setters and gestures
 * change them, and each such call asks for a redraw and then tells the delegate. Drawing and the
 * point conversions work from these two and the view's bounds, so no laid-out position has to be
 * kept in step.
 */
#include "MapView.h"

#include "platform/ui/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NamedImages.h"
#include "platform/ui/Painter.h"

#include <algorithm>
#include <cmath>

namespace services {

namespace {

ui::Color landColour()
{
    return ui::Color::rgb(0xEF, 0xEB, 0xE3);
}

} // namespace

std::shared_ptr<MapView> MapView::create(const ui::Rect& frame)
{
    auto map = std::make_shared<MapView>();
    map->setFrame(frame);
    map->setBaseMap(ui::NamedImages::image(kDistrictPicture), kDistrictSouthWest, kDistrictNorthEast);
    // The map holds its recognizers, so a strong pointer in their handlers would form a cycle and
    // keep the map alive.
    std::weak_ptr<MapView> weak = map;
    map->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->onPan(static_cast<ui::PanGestureRecognizer&>(recognizer));
    }));
    map->addGestureRecognizer(std::make_shared<ui::PinchGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->onPinch(static_cast<ui::PinchGestureRecognizer&>(recognizer));
    }));
    return map;
}

MapView::MapView()
{
    setBackgroundColor(landColour());
    setClipsToBounds(true);
    setUserInteractionEnabled(true);
}

void MapView::setZoomLevel(double level)
{
    zoomLevel_ = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    changed();
}

void MapView::setCenterCoordinate(const MapCoordinate& center)
{
    center_ = center;
    changed();
}

void MapView::setBaseMap(ui::ImagePtr picture, const MapCoordinate& southWest, const MapCoordinate& northEast)
{
    baseMap_ = std::move(picture);
    southWest_ = southWest;
    northEast_ = northEast;
    setNeedsDisplay();
}

double MapView::pointsPerDegree() const
{
    // Level 16 gives 64000 points per degree and level 14 gives 16000.
    return kPointsPerDegreeAtZoom15 * std::pow(2.0, zoomLevel_ - 15);
}

MapCoordinate MapView::coordinateForPoint(ui::Point point) const
{
    const ui::Size size = bounds().size;
    const double scale = pointsPerDegree();
    // Points grow downwards but latitude grows northwards, hence the minus: at level 15, 320
    // points below the middle is 0.01 degrees south of the centre.
    return { center_.latitude - (point.y - size.height / 2) / scale,
        center_.longitude + (point.x - size.width / 2) / scale };
}

ui::Point MapView::pointForCoordinate(const MapCoordinate& coordinate) const
{
    const ui::Size size = bounds().size;
    const double scale = pointsPerDegree();
    return { size.width / 2 + (coordinate.longitude - center_.longitude) * scale,
        size.height / 2 - (coordinate.latitude - center_.latitude) * scale };
}

void MapView::moveBy(double dx, double dy)
{
    const double scale = pointsPerDegree();
    center_.longitude -= dx / scale;
    center_.latitude += dy / scale;
    changed();
}

void MapView::onPan(ui::PanGestureRecognizer& pan)
{
    if (pan.state() != ui::GestureState::Changed && pan.state() != ui::GestureState::Ended)
        return;
    const ui::Point moved = pan.translationInView(this);
    // Resetting the translation makes the next call report only the movement since this one;
    // otherwise earlier movement would be added again.
    pan.setTranslation({ 0, 0 }, this);
    moveBy(moved.x, moved.y);
}

void MapView::onPinch(ui::PinchGestureRecognizer& pinch)
{
    if (pinch.state() == ui::GestureState::Began)
        pinchStartZoom_ = zoomLevel_;
    // The scale counts from the start of the pinch, so it is applied to the level saved then: 2
    // adds one level, 0.5 takes one off. The logarithm needs a positive scale.
    if (pinch.scale() > 0)
        setZoomLevel(pinchStartZoom_ + std::log2(pinch.scale()));
}

void MapView::changed()
{
    setNeedsDisplay();
    // The delegate is called at once, even if the value stayed the same, so one that sets the
    // centre or zoom here re-enters this method.
    if (auto delegate = delegate_.lock())
        delegate->mapStatusDidChanged(*this);
}

void MapView::draw(ui::Painter& painter, const ui::Rect& rect)
{
    ui::View::draw(painter, rect);
    if (!baseMap_)
        return;
    // North-west maps to the top left. The packaged district spans 0.02 degrees each way, 640
    // points at level 15.
    const ui::Point topLeft = pointForCoordinate({ northEast_.latitude, southWest_.longitude });
    const ui::Point bottomRight = pointForCoordinate({ southWest_.latitude, northEast_.longitude });
    painter.drawImage(*baseMap_, { topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y });
}

} // namespace services
