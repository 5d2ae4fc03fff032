#pragma once

#include "ApiRequest.h"

// Operations of the server module "share": recommending the application, invitations.
class ApiShare {
public:
    ApiShare() = delete;

    static DataSilentLoaderPtr sendAppToFriend(ApiCallback callback);
    static DataSilentLoaderPtr inviteUser(std::int32_t type, const ApiText& phone, const ApiText& nickName,
        const ApiText& objectId, ApiCallback callback);
};
