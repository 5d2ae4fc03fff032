#include "LocationService.h"

#include "StandInLocationService.h"
#include "platform/os/Environment.h"

#include <cmath>
#include <numbers>

namespace services {

namespace {
struct LocationServiceFactory {
    std::function<std::shared_ptr<LocationService>()> make;
};
} // namespace

std::shared_ptr<LocationService> LocationService::create()
{
    auto holder = os::Environment::current().singleton<LocationServiceFactory>();
    if (holder->make)
        if (auto service = holder->make())
            return service;
    return std::make_shared<StandInLocationService>();
}

void LocationService::setFactory(std::function<std::shared_ptr<LocationService>()> factory)
{
    os::Environment::current().singleton<LocationServiceFactory>()->make = std::move(factory);
}

double distanceBetween(const LocationFix& a, const LocationFix& b)
{
    constexpr double kEarthRadius = 6371008.8;
    constexpr double kRad = std::numbers::pi / 180;
    const double dLat = (b.latitude - a.latitude) * kRad;
    const double dLng = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace services
