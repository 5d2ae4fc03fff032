#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class PanGestureRecognizer;
class PinchGestureRecognizer;
} // namespace ui

namespace services {

// A position in degrees.
struct MapCoordinate {
    double latitude = 0;
    double longitude = 0;
};

class MapView;

// What a map tells its delegate, on the main run loop.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // After every move or zoom, by the user or by the program.
    virtual void mapStatusDidChanged(MapView& mapView) { }
};

// The desktop map: a drawn picture of one district (the base map) laid out
// by its corner coordinates, moved by dragging and zoomed by pinching. At
// zoom level 15 one degree is `kPointsPerDegreeAtZoom15` points; each level
// doubles it. Outside the base map the map shows plain land.
class MapView : public ui::View {
public:
    static constexpr double kPointsPerDegreeAtZoom15 = 32000;
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 19;
    // The packaged picture of the demo district and the area it covers.
    static constexpr const char* kDistrictPicture = "SharedSkin/map/district_map.png";
    static constexpr MapCoordinate kDistrictSouthWest { 31.207464, 121.608784 };
    static constexpr MapCoordinate kDistrictNorthEast { 31.227464, 121.628784 };

    static std::shared_ptr<MapView> create(const ui::Rect& frame = {});
    MapView();
    std::string className() const override { return "MapView"; }

    double zoomLevel() const { return zoomLevel_; }
    // Kept between the minimum and maximum levels.
    void setZoomLevel(double level);
    const MapCoordinate& centerCoordinate() const { return center_; }
    void setCenterCoordinate(const MapCoordinate& center);
    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The district picture and the coordinates of its south-west and north-east corners.
    void setBaseMap(ui::ImagePtr picture, const MapCoordinate& southWest, const MapCoordinate& northEast);
    const ui::ImagePtr& baseMap() const { return baseMap_; }

    double pointsPerDegree() const;
    // The coordinate under a point of the view, and the point of a coordinate.
    MapCoordinate coordinateForPoint(ui::Point point) const;
    ui::Point pointForCoordinate(const MapCoordinate& coordinate) const;
    // Moves the map's content by a distance in points, as a drag does; the
    // centre moves the other way.
    void moveBy(double dx, double dy);

    void draw(ui::Painter& painter, const ui::Rect& rect) override;

private:
    void onPan(ui::PanGestureRecognizer& pan);
    void onPinch(ui::PinchGestureRecognizer& pinch);
    void changed();

    double zoomLevel_ = 15;
    MapCoordinate center_;
    ui::ImagePtr baseMap_;
    MapCoordinate southWest_;
    MapCoordinate northEast_;
    std::weak_ptr<MapViewDelegate> delegate_;
    double pinchStartZoom_ = 15;
};

} // namespace services
