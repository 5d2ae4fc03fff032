/*
 * Builds the requests for listing, viewing, publishing, joining and deleting activities. The
 * listing goes through list, the others through post, and they all send the session pair. School,
 * student and relative flag come from the session where a request needs them, so callers pass only
 * what describes the activity itself.
 */
#include "ApiDynamic.h"

#include "ApiPaths.h"

using namespace api;

// Here pageno comes before pagesize: with a type of 1, the arguments 1, 2, 20 ask for page number
// 2 with a size of 20.
DataCenterPtr ApiDynamic::getActivityList(
    std::int32_t type, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::activity::getActivityList,
        { pair, session(SessionKey::schoolId), session(SessionKey::studentId), { "type", type }, { "pageno", pageno },
            { "pagesize", pagesize }, session(SessionKey::relativeFlag) },
        std::move(delegate));
}

DataSilentLoaderPtr ApiDynamic::deleteActivity(const ApiText& activityId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::activity::deleteActivity, { { "id", activityId }, pair }, std::move(callback));
}

DataSilentLoaderPtr ApiDynamic::getActivcityInfo(const ApiText& activityId, ApiCallback callback)
{
    // The relative flag is sent as in getActivityList, so list and detail requests describe the
    // user in the same way.
    return ApiRequest::post(ApiPath::activity::getActivcityInfo,
        { { "id", activityId }, pair, session(SessionKey::relativeFlag) }, std::move(callback));
}

// This form carries a head count, a start date and an enrolment end date, but no classFlag. Those
// three are text and go out as given, so the caller must format them.
DataSilentLoaderPtr ApiDynamic::saveActivity(std::int32_t type, const ApiText& messageContent, const ApiText& imgUrls,
    const ApiText& headCount, const ApiText& title, std::int32_t teacherFlag, const ApiText& classList,
    const ApiText& startDateStr, const ApiText& enrollEndDateStr, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::activity::saveActivity,
        { { "type", type }, { "messageContent", messageContent }, { "imgUrls", imgUrls }, { "headCount", headCount },
            { "title", title }, { "teacherFlag", teacherFlag }, { "classList", classList },
            { "startDateStr", startDateStr }, { "enrollEndDateStr", enrollEndDateStr }, pair,
            session(SessionKey::schoolId) },
        std::move(callback));
}

// The shorter form leaves out head count and dates and adds classFlag. Both forms post to the same
// path, so the caller must choose a type that fits the fields. classFlag and teacherFlag are
// adjacent integers: 1, 0 sends classFlag 1 and teacherFlag 0.
DataSilentLoaderPtr ApiDynamic::saveActivity(std::int32_t type, const ApiText& messageContent, const ApiText& imgUrls,
    const ApiText& title, std::int32_t classFlag, std::int32_t teacherFlag, const ApiText& classList,
    ApiCallback callback)
{
    return ApiRequest::post(ApiPath::activity::saveActivity,
        { { "type", type }, { "messageContent", messageContent }, { "imgUrls", imgUrls }, { "title", title },
            { "classFlag", classFlag }, { "teacherFlag", teacherFlag }, { "classList", classList }, pair,
            session(SessionKey::schoolId) },
        std::move(callback));
}

DataSilentLoaderPtr ApiDynamic::joinActivity(const ApiText& activityId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::activity::joinActivity, { { "id", activityId }, pair }, std::move(callback));
}
