#pragma once

#include "ApiRequest.h"

// Operations of the server module "praise"; "type" is the related-content type.
class ApiPraise {
public:
    ApiPraise() = delete;

    static DataSilentLoaderPtr addPraise(const ApiText& relatedId, std::int32_t type, ApiCallback callback);
    static DataSilentLoaderPtr cancelPraise(const ApiText& relatedId, std::int32_t type, ApiCallback callback);
};
