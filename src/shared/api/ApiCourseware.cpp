#include "ApiCourseware.h"

using namespace api;

DataSilentLoaderPtr ApiCourseware::getCoursewareHomePage(ApiCallback callback)
{
    return ApiRequest::post("courseware/getCoursewareHomePage", { pair, session("schoolId") }, std::move(callback));
}

DataCenterPtr ApiCourseware::getCoursewareList(const ApiText& categoryId, const ApiText& rangeId, std::int32_t type,
    std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list("courseware/getCoursewareList",
        { pair, session("schoolId"), { "type", type }, { "id", categoryId }, { "rangeId", rangeId },
            { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiCourseware::getCoursewareRankList(
    std::int32_t type, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list("courseware/getCoursewareRankList",
        { pair, { "type", type }, { "pagesize", pagesize }, { "pageno", pageno } }, std::move(delegate));
}

DataCenterPtr ApiCourseware::getCoursewareFamousList(
    std::int32_t type, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list("courseware/getCoursewareFamousList",
        { pair, session("schoolId"), { "type", type }, { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiCourseware::getMyCoursewareList(
    std::int32_t type, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list("courseware/getMyCoursewareList",
        { pair, session("schoolId"), { "type", type }, { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataSilentLoaderPtr ApiCourseware::downloadCourseware(const ApiText& coursewareId, ApiCallback callback)
{
    return ApiRequest::post("courseware/downloadCourseware", { pair, { "id", coursewareId } }, std::move(callback));
}

DataSilentLoaderPtr ApiCourseware::getCoursewareInfo(const ApiText& coursewareId, ApiCallback callback)
{
    return ApiRequest::post(
        "courseware/getCoursewareInfo", { pair, session("schoolId"), { "id", coursewareId } }, std::move(callback));
}
