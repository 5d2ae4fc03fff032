/*
 * Adds or cancels praise by sending the same entries, type, relatedId and the session pair, so the
 * path alone decides which of the two is asked for.
 */
#include "ApiPraise.h"

#include "ApiPaths.h"

using namespace api;

DataSilentLoaderPtr ApiPraise::addPraise(const ApiText& relatedId, std::int32_t type, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::praise::addPraise, { { "type", type }, { "relatedId", relatedId }, pair }, std::move(callback));
}

DataSilentLoaderPtr ApiPraise::cancelPraise(const ApiText& relatedId, std::int32_t type, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::praise::cancelPraise, { { "type", type }, { "relatedId", relatedId }, pair }, std::move(callback));
}
