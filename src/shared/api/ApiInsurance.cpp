/*
 * Requests one page of insurance policies, with the session pair reversed so that userToken
 * precedes userId.
 */
#include "ApiInsurance.h"

#include "ApiPaths.h"

using namespace api;

DataCenterPtr ApiInsurance::getPolicyList(std::uint32_t pageno, std::uint32_t pageSize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::insurance::getPolicyList,
        { reversedPair, { "pageno", pageno }, { "pagesize", pageSize } }, std::move(delegate));
}
