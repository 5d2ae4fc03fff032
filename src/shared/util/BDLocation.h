#pragma once

#include <memory>
#include <optional>

// The process-wide holder of the device's position. `lastLocation` always
// answers: the fix of this run, else the default coordinate.
// FIXME: the location service and the fix kept in the core store ("Index",
// "location") are still to come.
class BDLocation {
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };
    static constexpr Coordinate kDefaultCoordinate { 31.217464, 121.618784 };

    static std::shared_ptr<BDLocation> sharedBDLocation();
    static Coordinate lastLocation();

    // The last position received in this run, if any.
    const std::optional<Coordinate>& location() const { return location_; }
    void setLocationForTesting(std::optional<Coordinate> location) { location_ = location; }

private:
    std::optional<Coordinate> location_;
};
