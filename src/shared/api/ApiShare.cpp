/*
 * Sends the app recommendation as a bare GET and the invitation as a form POST with the session
 * pair.
 */
#include "ApiShare.h"

#include "ApiPaths.h"

using namespace api;

DataSilentLoaderPtr ApiShare::sendAppToFriend(ApiCallback callback)
{
    return ApiRequest::get(ApiPath::share::sendAppToFriend, std::move(callback));
}

DataSilentLoaderPtr ApiShare::inviteUser(
    std::int32_t type, const ApiText& phone, const ApiText& nickName, const ApiText& objectId, ApiCallback callback)
{
    // The phone passes through phoneNumber first; the other texts go as given.
    return ApiRequest::post(ApiPath::share::inviteUser,
        { { "type", type }, { "phone", phoneNumber(phone) }, { "nickName", nickName }, { "id", objectId },
            reversedPair },
        std::move(callback));
}
