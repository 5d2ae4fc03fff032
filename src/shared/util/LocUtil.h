#pragma once

#include <string>

// Distances between two positions given in degrees.
class LocUtil {
public:
    // Metres.
    static double distanceFromLat1(double lat1, double lng1, double lat2, double lng2);
    // "0m" below a metre, whole metres below a kilometre, else kilometres with two decimals ("1.00Km").
    static std::string strDistanceFromLat1(double lat1, double lng1, double lat2, double lng2);
    // The text of a distance in metres, by the rule above.
    static std::string distanceText(double metres);
};
