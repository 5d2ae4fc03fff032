#pragma once

#include "ApiRequest.h"

// Operations of the server module "insurance": policies gifted to parents.
class ApiInsurance {
public:
    ApiInsurance() = delete;

    static DataCenterPtr getPolicyList(std::uint32_t pageno, std::uint32_t pageSize, ApiDelegate delegate);
};
