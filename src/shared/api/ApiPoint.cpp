#include "ApiPoint.h"

using namespace api;

DataSilentLoaderPtr ApiPoint::getTotalPoint(ApiCallback callback)
{
    return ApiRequest::post("point/getTotalPoint", { pair }, std::move(callback));
}

DataCenterPtr ApiPoint::getPointDetail(
    std::int32_t pagesize, std::int32_t pageno, const ApiText& relateId, ApiDelegate delegate)
{
    return ApiRequest::list("point/getPointDetail",
        { { "pagesize", pagesize }, { "pageno", pageno }, { "id", relateId }, pair }, std::move(delegate));
}
