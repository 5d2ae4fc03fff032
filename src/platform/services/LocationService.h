#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace services {

// A position in degrees.
struct LocationFix {
    double latitude = 0;
    double longitude = 0;
};

enum class LocationAuthorization { NotDetermined, Restricted, Denied, Authorized };

// What a user-location service tells its delegate. Every call comes on the
// main run loop.
class LocationServiceDelegate {
public:
    virtual ~LocationServiceDelegate() = default;
    virtual void willStartLocating() { }
    virtual void didStopLocating() { }
    // A heading or location update; the fix is missing when the update carried no position.
    virtual void didUpdateHeading(const std::optional<LocationFix>& fix) { }
    virtual void didUpdateLocation(const std::optional<LocationFix>& fix) { }
    virtual void didFailToLocate(const std::string& errorText) { }
};

// The device's user-location service.
class LocationService {
public:
    virtual ~LocationService() = default;
    virtual void setDelegate(std::weak_ptr<LocationServiceDelegate> delegate) = 0;
    virtual void startLocating() = 0;
    virtual void stopLocating() = 0;
    virtual LocationAuthorization authorization() const = 0;

    // A new service from the backend installed in the environment (the
    // stand-in by default).
    static std::shared_ptr<LocationService> create();
    static void setFactory(std::function<std::shared_ptr<LocationService>()> factory);
};

// The distance in metres between two positions on the mean Earth sphere.
double distanceBetween(const LocationFix& a, const LocationFix& b);

} // namespace services
