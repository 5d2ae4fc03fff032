#pragma once

#include "ApiRequest.h"

// Operations of the server module "family": family members of the user's child.
class ApiFamily {
public:
    ApiFamily() = delete;

    static DataSilentLoaderPtr getFamilyList(const ApiText& studentId, ApiCallback callback);
    static DataSilentLoaderPtr addFamily(const ApiText& nickName, const ApiText& phone, std::int32_t flag,
        const ApiText& studentId, const ApiText& studentName, const ApiText& schoolId, ApiCallback callback);
};
