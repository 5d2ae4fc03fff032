/*
 * Declares the activity requests as static functions; the listing reports to a delegate, the
 * others to a callback.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "activity": school dynamics, news and activities.
class ApiDynamic {
public:
    ApiDynamic() = delete;

    static DataCenterPtr getActivityList(
        std::int32_t type, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    static DataSilentLoaderPtr deleteActivity(const ApiText& activityId, ApiCallback callback);
    static DataSilentLoaderPtr getActivcityInfo(const ApiText& activityId, ApiCallback callback);
    // The number of arguments separates the two saveActivity forms: this one takes ten, the other
    // eight. headCount stands before title here, and both are ApiText, so their order needs care.
    static DataSilentLoaderPtr saveActivity(std::int32_t type, const ApiText& messageContent, const ApiText& imgUrls,
        const ApiText& headCount, const ApiText& title, std::int32_t teacherFlag, const ApiText& classList,
        const ApiText& startDateStr, const ApiText& enrollEndDateStr, ApiCallback callback);
    static DataSilentLoaderPtr saveActivity(std::int32_t type, const ApiText& messageContent, const ApiText& imgUrls,
        const ApiText& title, std::int32_t classFlag, std::int32_t teacherFlag, const ApiText& classList,
        ApiCallback callback);
    // Only the activity is named; the joining user is given by the session pair.
    static DataSilentLoaderPtr joinActivity(const ApiText& activityId, ApiCallback callback);
};
