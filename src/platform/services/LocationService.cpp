/*
 * Chooses the location backend and measures the distance between two fixes with the haversine
 * formula.
 */
#include "LocationService.h"

#include "StandInLocationService.h"
#include "platform/os/BackendFactory.h"

#include <cmath>
#include <numbers>

namespace services {

std::shared_ptr<LocationService> LocationService::create()
{
    return os::BackendFactory<LocationService>::make<StandInLocationService>();
}

void LocationService::setFactory(std::function<std::shared_ptr<LocationService>()> factory)
{
    os::BackendFactory<LocationService>::install(std::move(factory));
}

double distanceBetween(const LocationFix& a, const LocationFix& b)
{
    constexpr double kEarthRadius = 6371008.8;
    constexpr double kRad = std::numbers::pi / 180;
    const double dLat = (b.latitude - a.latitude) * kRad;
    const double dLng = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can lift the root just above 1 for opposite points, where asin gives NaN, so it is
    // capped. One degree of latitude alone comes to about 111195 metres.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace services
