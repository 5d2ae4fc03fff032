/*
 * Builds lookup requests for categories, places, dictionaries, classes and providers, plus one
 * that saves an address. Some lookups send only the caller's values, while others add the session
 * pair. Categories and dictionaries can be fetched either through list with a delegate or through
 * post with a callback. The provider search has a second form that replaces the session pair with
 * a phone proof.
 */
#include "ApiDict.h"

#include "ApiPaths.h"

using namespace api;

// Sends no session pair, so the request carries nothing but the parent id.
DataSilentLoaderPtr ApiDict::getCategoryList(const ApiText& parentId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::dict::getCategoryList, { { "id", parentId } }, std::move(callback));
}

DataCenterPtr ApiDict::getCategoryList(const ApiText& parentId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::dict::getCategoryList, { { "id", parentId } }, std::move(delegate));
}

DataSilentLoaderPtr ApiDict::convertCommunity(double lat, double lng, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::dict::convertCommunity, { { "lat", lat }, { "lng", lng } }, std::move(callback));
}

// Coordinates and type go out under their own names, but keywords is sent as "key".
DataSilentLoaderPtr ApiDict::getAssociateDict(
    std::int32_t type, double lat, double lng, const ApiText& keywords, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::dict::getAssociateDict,
        { { "lat", lat }, { "lng", lng }, { "type", type }, { "key", keywords } }, std::move(callback));
}

// address comes before name in the arguments and both are ApiText, so a swap compiles and would
// store each under the other's field. dictType is renamed on the way and is sent as "addressType".
DataSilentLoaderPtr ApiDict::saveDataAddress(
    const ApiText& address, const ApiText& name, std::int32_t dictType, double lat, double lng, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::dict::saveDataAddress,
        { reversedPair, { "name", name }, { "address", address }, { "addressType", dictType }, { "lat", lat },
            { "lng", lng } },
        std::move(callback));
}

DataCenterPtr ApiDict::getDict(std::int32_t type, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::dict::getDict, { { "type", type }, pair }, std::move(delegate));
}

// Same path and fields as the delegate form; the type of the last argument chooses between them.
DataSilentLoaderPtr ApiDict::getDict(std::int32_t type, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::dict::getDict, { pair, { "type", type } }, std::move(callback));
}

DataSilentLoaderPtr ApiDict::getClassList(const ApiText& schoolId, ApiCallback callback)
{
    // This path belongs to the activity module, not to dict, so a change to the dict paths does
    // not affect it.
    return ApiRequest::post(ApiPath::activity::getClassList, { { "schoolId", schoolId }, pair }, std::move(callback));
}

DataCenterPtr ApiDict::getUserIdentity(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::dict::getUserIdentity, { pair }, std::move(delegate));
}

DataSilentLoaderPtr ApiDict::getBusinessList(const ApiText& businessId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::dict::getBusinessList, { { "id", businessId } }, std::move(callback));
}

DataCenterPtr ApiDict::getRegionList(std::int32_t level, const ApiText& regionId, ApiDelegate delegate)
{
    // level and id are sent together, so the caller must keep them consistent.
    return ApiRequest::list(
        ApiPath::dict::getRegionList, { { "level", level }, { "id", regionId } }, std::move(delegate));
}

DataSilentLoaderPtr ApiDict::getDataWithLevel(std::int32_t type, ApiCallback callback)
{
    // Takes the same fields as getDict and differs only in the path, so the two are easy to
    // confuse.
    return ApiRequest::post(ApiPath::dict::getDataWithLevel, { { "type", type }, pair }, std::move(callback));
}

DataSilentLoaderPtr ApiDict::getProviderName(const ApiText& key, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::dict::getProviderName, { pair, { "key", key } }, std::move(callback));
}

DataSilentLoaderPtr ApiDict::getProviderName(const ApiText& key, const PhoneProof& proof, ApiCallback callback)
{
    // The user id and token come from the proof, so this form does not rely on the session pair.
    // Adding pair here would mix two identities in one request.
    return ApiRequest::post(ApiPath::dict::getProviderName,
        { { "userId", proof.userId }, { "userToken", proof.userToken }, { "key", key } }, std::move(callback));
}
