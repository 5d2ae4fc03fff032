/*
 * Builds the requests for listing, reading, praising, commenting on and saving posts. The lists
 * answer a delegate and take paging from the caller; the rest answer a callback. saveSquare alone
 * takes a record, and it reads the place from the session instead of from arguments.
 */
#include "ApiSquare.h"

#include "ApiPaths.h"

#include "kit/data/model/DataItem.h"

using namespace api;

DataCenterPtr ApiSquare::getSquareList(
    double lat, double lng, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::square::getSquareList,
        { { "lat", lat }, { "lng", lng }, { "pageno", pageno }, { "pagesize", pagesize }, reversedPair },
        std::move(delegate));
}

DataSilentLoaderPtr ApiSquare::getSquareMsg(const ApiText& squareId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::square::getSquareMsg, { { "id", squareId }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiSquare::clickPraise(const ApiText& squareId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::square::clickPraise, { { "id", squareId }, reversedPair }, std::move(callback));
}

DataSilentLoaderPtr ApiSquare::saveSquareComment(const ApiText& squareId, const ApiText& content, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::square::saveSquareComment,
        { { "id", squareId }, { "content", content }, reversedPair }, std::move(callback));
}

DataCenterPtr ApiSquare::getSquareByUser(
    const ApiText& userId, std::int32_t pageAt, std::int32_t pageSize, ApiDelegate delegate)
{
    // Here "id" is the user whose posts are wanted; the session's own user goes as "userId", so
    // the two must keep separate keys.
    return ApiRequest::list(ApiPath::square::getSquareByUser,
        { { "id", userId }, pair, { "pageno", pageAt }, { "pagesize", pageSize } }, std::move(delegate));
}

// The session and the place go into a copy; the caller's record stays as it was.
DataSilentLoaderPtr ApiSquare::saveSquare(const DataItemPtr& item, ApiCallback callback)
{
    // Without a session this is {0, 0}, and both zeros are sent, as doubles are not left out.
    const ApiPlace here = ApiSession::place();
    // item must not be null. The entries are applied after copying, over any "lat" or "lng" the
    // record had.
    return ApiRequest::post(ApiPath::square::saveSquare, item->copy(),
        { reversedPair, { "lat", here.latitude }, { "lng", here.longitude } }, std::move(callback));
}
