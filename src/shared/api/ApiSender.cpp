#include "ApiSender.h"

#include "platform/os/Environment.h"

std::shared_ptr<ApiSender> ApiSender::current()
{
    return os::Environment::current().singleton<ApiSender>();
}

// FIXME: hand the requests to DataSilentLoader, DataCenter and
// MultiPartRequest once the kit's transport is in; until then nothing is sent.
DataSilentLoaderPtr ApiSender::load(ApiRequest request)
{
    return nullptr;
}

DataCenterPtr ApiSender::loadList(ApiRequest request)
{
    return nullptr;
}

MultiPartRequestPtr ApiSender::upload(ApiRequest request)
{
    return nullptr;
}
