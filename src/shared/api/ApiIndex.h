#pragma once

#include "ApiRequest.h"

// Operations of the server module "home".
class ApiIndex {
public:
    ApiIndex() = delete;

    static DataSilentLoaderPtr getProviderHomePage(ApiCallback callback);
};
