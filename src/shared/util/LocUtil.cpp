#include "LocUtil.h"

#include "platform/services/LocationService.h"

#include <cstdio>

double LocUtil::distanceFromLat1(double lat1, double lng1, double lat2, double lng2)
{
    return services::distanceBetween({ lat1, lng1 }, { lat2, lng2 });
}

std::string LocUtil::strDistanceFromLat1(double lat1, double lng1, double lat2, double lng2)
{
    return distanceText(distanceFromLat1(lat1, lng1, lat2, lng2));
}

std::string LocUtil::distanceText(double d)
{
    char buf[64];
    if (d < 1)
        return "0m";
    if (d < 1000)
        std::snprintf(buf, sizeof buf, "%dm", static_cast<int>(d));
    else
        std::snprintf(buf, sizeof buf, "%.2fKm", d / 1000);
    return buf;
}
