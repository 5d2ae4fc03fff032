/*
 * Requests the point total with the session pair alone, and point details page by page, with an
 * optional relateId sent as "id".
 */
#include "ApiPoint.h"

#include "ApiPaths.h"

using namespace api;

DataSilentLoaderPtr ApiPoint::getTotalPoint(ApiCallback callback)
{
    return ApiRequest::post(ApiPath::point::getTotalPoint, { pair }, std::move(callback));
}

DataCenterPtr ApiPoint::getPointDetail(
    std::int32_t pagesize, std::int32_t pageno, const ApiText& relateId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::point::getPointDetail,
        { { "pagesize", pagesize }, { "pageno", pageno }, { "id", relateId }, pair }, std::move(delegate));
}
