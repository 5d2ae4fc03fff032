#include "ApiSquare.h"

#include "kit/data/model/DataItem.h"
#include "shared/util/BDLocation.h"

using namespace api;

DataCenterPtr ApiSquare::getSquareList(
    double lat, double lng, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list("square/getSquareList",
        { { "lat", lat }, { "lng", lng }, { "pageno", pageno }, { "pagesize", pagesize }, reversedPair },
        std::move(delegate));
}

DataSilentLoaderPtr ApiSquare::getSquareMsg(const ApiText& squareId, ApiCallback callback)
{
    return ApiRequest::post("square/getSquareMsg", { { "id", squareId }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiSquare::clickPraise(const ApiText& squareId, ApiCallback callback)
{
    return ApiRequest::post("square/clickPraise", { { "id", squareId }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiSquare::saveSquareComment(const ApiText& squareId, const ApiText& content, ApiCallback callback)
{
    return ApiRequest::post(
        "square/saveSquareComment", { { "id", squareId }, { "content", content }, reversedPair }, std::move(callback));
}

DataCenterPtr ApiSquare::getSquareByUser(
    const ApiText& userId, std::int32_t pageAt, std::int32_t pageSize, ApiDelegate delegate)
{
    return ApiRequest::list("square/getSquareByUser",
        { { "id", userId }, pair, { "pageno", pageAt }, { "pagesize", pageSize } }, std::move(delegate));
}

// The session and the place go into a copy; the caller's record stays as it was.
DataSilentLoaderPtr ApiSquare::saveSquare(const DataItemPtr& item, ApiCallback callback)
{
    const BDLocation::Coordinate here = BDLocation::lastLocation();
    return ApiRequest::post("square/saveSquare", item->copy(),
        { reversedPair, { "lat", here.latitude }, { "lng", here.longitude } }, std::move(callback));
}
