#pragma once

#include "ApiRequest.h"

// Operations of the server module "point": the user's points.
class ApiPoint {
public:
    ApiPoint() = delete;

    static DataSilentLoaderPtr getTotalPoint(ApiCallback callback);
    static DataCenterPtr getPointDetail(
        std::int32_t pagesize, std::int32_t pageno, const ApiText& relateId, ApiDelegate delegate);
};
