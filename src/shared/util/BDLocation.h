#pragma once

#include "platform/services/LocationService.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

class DataDbType;

// The process-wide holder of the device's position. `lastLocation` always
// answers: the fix of this run, else the fix kept in the core store ("Index",
// "location") from an earlier run, else the default coordinate. Observers of
// "BDLocationResultNotify" hear when a request has ended.
class BDLocation : public services::LocationServiceDelegate, public std::enable_shared_from_this<BDLocation> {
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };
    static constexpr Coordinate kDefaultCoordinate { 31.217464, 121.618784 };
    static constexpr const char* kResultNotification = "BDLocationResultNotify";
    // A request younger than this is answered from what is known.
    static constexpr double kReuseSeconds = 150000;

    BDLocation();

    static std::shared_ptr<BDLocation> sharedBDLocation();
    static void destroyBDLocation() { }
    static Coordinate lastLocation();
    static void requestLocation() { sharedBDLocation()->requestLocationNow(); }
    static void autoRequestLocation() { sharedBDLocation()->autoRequestLocationNow(); }

    // The instance operations behind the class operations of the same names.
    void requestLocationNow();
    void autoRequestLocationNow();
    // A result of the location service: a fix, or nothing after a failure.
    void finishLocation(const std::optional<services::LocationFix>& fix);

    bool isValid() const;
    std::string message() const;
    // The last position received in this run, if any.
    const std::optional<Coordinate>& location() const { return location_; }
    void setLocationForTesting(std::optional<Coordinate> location) { location_ = location; }
    bool locIsUpdating() const;
    std::optional<double> locDate() const;
    const std::shared_ptr<services::LocationService>& locService();

    bool locServiceEnabled();
    bool locServiceEnabledForThisApp();
    std::string description();

    // services::LocationServiceDelegate
    void didUpdateHeading(const std::optional<services::LocationFix>& fix) override;
    void didUpdateLocation(const std::optional<services::LocationFix>& fix) override;
    void didFailToLocate(const std::string& errorText) override;

private:
    void postResult();

    mutable std::recursive_mutex mutex_;
    std::shared_ptr<services::LocationService> locService_;
    std::shared_ptr<DataDbType> dbType_;
    bool isValid_ = false;
    std::string message_;
    std::optional<Coordinate> location_;
    bool locIsUpdating_ = false;
    std::optional<double> locDate_;
};
