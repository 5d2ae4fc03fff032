#include "ApiGrowth.h"

using namespace api;

DataSilentLoaderPtr ApiGrowth::sendGrowthRecord(
    std::int32_t type, const ApiText& messageContent, const ApiText& imgUrls, ApiCallback callback)
{
    return ApiRequest::post("growth/sendGrowthRecord",
        { pair, { "studentIds", session("studentId") }, { "type", type }, { "messageContent", messageContent },
            { "imgUrls", imgUrls } },
        std::move(callback));
}

DataSilentLoaderPtr ApiGrowth::sendGrowthRecord(std::int32_t type, const ApiText& studentIds,
    const ApiText& messageContent, const ApiText& imgUrls, ApiCallback callback)
{
    return ApiRequest::post("growth/sendGrowthRecord",
        { pair, { "studentIds", studentIds }, { "type", type }, { "messageContent", messageContent },
            { "imgUrls", imgUrls } },
        std::move(callback));
}

DataCenterPtr ApiGrowth::getGrowthList(
    std::int32_t pageno, std::int32_t pagesize, const ApiText& type, ApiDelegate delegate)
{
    return ApiRequest::list("growth/getGrowthList",
        { pair, session("studentId"), { "pageno", pageno }, { "pagesize", pagesize }, { "type", type } },
        std::move(delegate));
}

DataCenterPtr ApiGrowth::getGrowthList(
    std::int32_t pageno, std::int32_t pagesize, const ApiText& studentId, const ApiText& type, ApiDelegate delegate)
{
    return ApiRequest::list("growth/getGrowthList",
        { pair, { "pageno", pageno }, { "pagesize", pagesize }, { "type", type }, { "studentId", studentId } },
        std::move(delegate));
}

DataSilentLoaderPtr ApiGrowth::getRelStudentIList(ApiCallback callback)
{
    return ApiRequest::post("growth/getRelStudentIList", { pair, session("schoolId") }, std::move(callback));
}

DataSilentLoaderPtr ApiGrowth::deleteGrowthRecord(
    const ApiText& studentId, const ApiText& relatedId, ApiCallback callback)
{
    return ApiRequest::post(
        "growth/deleteGrowthRecord", { pair, { "studentId", studentId }, { "id", relatedId } }, std::move(callback));
}
