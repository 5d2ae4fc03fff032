/*
 * Builds the requests for browsing, ranking, opening and downloading courseware. The listings go
 * through list with a page number and size, and the home page and single-item requests go through
 * post. Several methods add the school from the session, so a caller cannot ask for another school
 * through them.
 */
#include "ApiCourseware.h"

#include "ApiPaths.h"

using namespace api;

DataSilentLoaderPtr ApiCourseware::getCoursewareHomePage(ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::courseware::getCoursewareHomePage, { pair, session(SessionKey::schoolId) }, std::move(callback));
}

// pagesize precedes pageno, as in the other listings here: 10, 3 asks for page number 3 with a
// size of 10. categoryId is sent as "id", while rangeId keeps its own name.
DataCenterPtr ApiCourseware::getCoursewareList(const ApiText& categoryId, const ApiText& rangeId, std::int32_t type,
    std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::courseware::getCoursewareList,
        { pair, session(SessionKey::schoolId), { "type", type }, { "id", categoryId }, { "rangeId", rangeId },
            { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiCourseware::getCoursewareRankList(
    std::int32_t type, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    // No school is sent here, unlike in the famous and personal listings, so the request itself
    // does not narrow the ranking to one.
    return ApiRequest::list(ApiPath::courseware::getCoursewareRankList,
        { pair, { "type", type }, { "pagesize", pagesize }, { "pageno", pageno } }, std::move(delegate));
}

DataCenterPtr ApiCourseware::getCoursewareFamousList(
    std::int32_t type, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::courseware::getCoursewareFamousList,
        { pair, session(SessionKey::schoolId), { "type", type }, { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiCourseware::getMyCoursewareList(
    std::int32_t type, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    // Sends the same fields as getCoursewareFamousList; only the path makes this the personal
    // listing.
    return ApiRequest::list(ApiPath::courseware::getMyCoursewareList,
        { pair, session(SessionKey::schoolId), { "type", type }, { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataSilentLoaderPtr ApiCourseware::downloadCourseware(const ApiText& coursewareId, ApiCallback callback)
{
    // Needs no school, whereas getCoursewareInfo sends one along with the same id.
    return ApiRequest::post(
        ApiPath::courseware::downloadCourseware, { pair, { "id", coursewareId } }, std::move(callback));
}

DataSilentLoaderPtr ApiCourseware::getCoursewareInfo(const ApiText& coursewareId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::courseware::getCoursewareInfo,
        { pair, session(SessionKey::schoolId), { "id", coursewareId } }, std::move(callback));
}
