/*
 * Requests the provider home page for the school held in the signed-in session.
 */
#include "ApiIndex.h"

#include "ApiPaths.h"

using namespace api;

DataSilentLoaderPtr ApiIndex::getProviderHomePage(ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::home::getProviderHomePage, { pair, session(SessionKey::schoolId) }, std::move(callback));
}
