#pragma once

#include "platform/services/Geocoder.h"
#include "shared/api/ApiPaths.h"

#include <memory>

class DataSilentLoader;

// The reverse geocoder of the desktop: asks the service host's map lookup
// ("map/reverseGeocode" with "lat" and "lng") for the address of a
// coordinate. A new search drops the one before it; an answer arriving
// after the geocoder is gone reaches no one.
class ServiceGeocoder : public services::Geocoder, public std::enable_shared_from_this<ServiceGeocoder> {
public:
    static constexpr const char* kPath = ApiPath::map::reverseGeocode;

    ~ServiceGeocoder() override;
    bool reverseGeoCode(const services::MapCoordinate& coordinate) override;

    // Makes every geocoder of this environment a ServiceGeocoder.
    static void install();

private:
    std::shared_ptr<DataSilentLoader> loader_;
};
