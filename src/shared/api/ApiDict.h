#pragma once

#include "ApiRequest.h"
#include "PhoneProof.h"

// Operations of the server module "dict" (categories, businesses, regions, dictionaries,
// addresses, user identities, provider names) and the class list of "activity".
class ApiDict {
public:
    ApiDict() = delete;

    static DataSilentLoaderPtr getCategoryList(const ApiText& parentId, ApiCallback callback);
    static DataCenterPtr getCategoryList(const ApiText& parentId, ApiDelegate delegate);
    static DataSilentLoaderPtr convertCommunity(double lat, double lng, ApiCallback callback);
    static DataSilentLoaderPtr getAssociateDict(
        std::int32_t type, double lat, double lng, const ApiText& keywords, ApiCallback callback);
    static DataSilentLoaderPtr saveDataAddress(const ApiText& address, const ApiText& name, std::int32_t dictType,
        double lat, double lng, ApiCallback callback);
    static DataCenterPtr getDict(std::int32_t type, ApiDelegate delegate);
    static DataSilentLoaderPtr getDict(std::int32_t type, ApiCallback callback);
    static DataSilentLoaderPtr getClassList(const ApiText& schoolId, ApiCallback callback);
    static DataCenterPtr getUserIdentity(ApiDelegate delegate);
    static DataSilentLoaderPtr getBusinessList(const ApiText& businessId, ApiCallback callback);
    static DataCenterPtr getRegionList(std::int32_t level, const ApiText& regionId, ApiDelegate delegate);
    static DataSilentLoaderPtr getDataWithLevel(std::int32_t type, ApiCallback callback);
    static DataSilentLoaderPtr getProviderName(const ApiText& key, ApiCallback callback);
    // The same search while registering: the phone's proof pair in place of the session pair.
    static DataSilentLoaderPtr getProviderName(const ApiText& key, const PhoneProof& proof, ApiCallback callback);
};
