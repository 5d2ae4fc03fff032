#pragma once

#include "MapView.h"

#include <functional>
#include <memory>
#include <string>

namespace services {

// What a reverse search found: the postal address of a coordinate (empty
// when none is known) and the coordinate the service answered for.
struct ReverseGeoCodeResult {
    std::string address;
    MapCoordinate location;
};

class Geocoder;

// Told each result, on the main run loop; the error code is the service's own.
class GeocoderDelegate {
public:
    virtual ~GeocoderDelegate() = default;
    virtual void onGetReverseGeoCodeResult(Geocoder& geocoder, const ReverseGeoCodeResult& result, int errorCode) = 0;
};

// The map service's reverse geocoder: the address of one coordinate.
class Geocoder {
public:
    virtual ~Geocoder() = default;
    std::shared_ptr<GeocoderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GeocoderDelegate> delegate) { delegate_ = std::move(delegate); }
    // Starts a search; false when it could not start (no answer follows then).
    virtual bool reverseGeoCode(const MapCoordinate& coordinate) = 0;

    // A new geocoder from the backend installed in the environment; without
    // one, a geocoder that never starts (there is no map service here).
    static std::shared_ptr<Geocoder> create();
    static void setFactory(std::function<std::shared_ptr<Geocoder>()> factory);

private:
    std::weak_ptr<GeocoderDelegate> delegate_;
};

// The fallback: no map service answers on this machine.
class NoServiceGeocoder : public Geocoder {
public:
    bool reverseGeoCode(const MapCoordinate&) override { return false; }
};

} // namespace services
