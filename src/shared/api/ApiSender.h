#pragma once

#include "ApiRequest.h"

#include <memory>

// Sends the requests the API operations build, through the kit's loaders.
// One per environment; a test may put a double in its place to see each
// request as the operation built it.
class ApiSender {
public:
    virtual ~ApiSender() = default;

    static std::shared_ptr<ApiSender> current();

    // Post and Get requests.
    virtual DataSilentLoaderPtr load(ApiRequest request);
    virtual DataCenterPtr loadList(ApiRequest request);
    virtual MultiPartRequestPtr upload(ApiRequest request);
};
