/*
 * Declares the static calls for push registration and quiet periods, with a private helper that
 * computes the registration's check values.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "util": the push registration and the do-not-disturb periods.
class ApiUtil {
public:
    ApiUtil() = delete;

    // Returns a null pointer, without calling back, when regId is missing or empty; a missing
    // deviceToken is allowed.
    static DataSilentLoaderPtr addRegTarget(const ApiText& regId, const ApiText& deviceToken, ApiCallback callback);
    static DataCenterPtr getNoDisturbTime(ApiDelegate delegate);
    static DataSilentLoaderPtr getNoDisturbTimeCB(ApiCallback callback);
    static DataSilentLoaderPtr setNoDisturbTime(const ApiText& startTime, const ApiText& endTime,
        const ApiText& noDisturbId, const ApiText& effect, ApiCallback callback);
    static DataSilentLoaderPtr delNoDisturbTime(const ApiText& noDisturbId, ApiCallback callback);
    static DataSilentLoaderPtr newNoDisturbTime(const ApiText& startTime, const ApiText& endTime, ApiCallback callback);

private:
    // Depends on the device's UUID, so equal values give different results on different devices.
    static std::string checkValue(const std::string& value);
};
