#include "ApiIndex.h"

using namespace api;

DataSilentLoaderPtr ApiIndex::getProviderHomePage(ApiCallback callback)
{
    return ApiRequest::post("home/getProviderHomePage", { pair, session("schoolId") }, std::move(callback));
}
