/*
 * Declares stateless calls for browsing, reading, praising, commenting on and publishing posts.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "square": the public square of posts near the user.
class ApiSquare {
public:
    ApiSquare() = delete;

    // The position comes from the caller, whereas saveSquare looks up the place itself.
    static DataCenterPtr getSquareList(
        double lat, double lng, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    static DataSilentLoaderPtr getSquareMsg(const ApiText& squareId, ApiCallback callback);
    static DataSilentLoaderPtr clickPraise(const ApiText& squareId, ApiCallback callback);
    static DataSilentLoaderPtr saveSquareComment(const ApiText& squareId, const ApiText& content, ApiCallback callback);
    static DataCenterPtr getSquareByUser(
        const ApiText& userId, std::int32_t pageAt, std::int32_t pageSize, ApiDelegate delegate);
    // The caller need not put the place or the session values in item; they are added on sending.
    static DataSilentLoaderPtr saveSquare(const DataItemPtr& item, ApiCallback callback);
};
