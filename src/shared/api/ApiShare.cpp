#include "ApiShare.h"

using namespace api;

DataSilentLoaderPtr ApiShare::sendAppToFriend(ApiCallback callback)
{
    return ApiRequest::get("share/sendAppToFriend", std::move(callback));
}

DataSilentLoaderPtr ApiShare::inviteUser(
    std::int32_t type, const ApiText& phone, const ApiText& nickName, const ApiText& objectId, ApiCallback callback)
{
    return ApiRequest::post("share/inviteUser",
        { { "type", type }, { "phone", phone }, { "nickName", nickName }, { "id", objectId }, reversedPair },
        std::move(callback));
}
