#include "ApiSender.h"

#include "kit/data/model/DataItem.h"
#include "kit/net/DataCenter.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/net/MultiPartRequest.h"
#include "platform/os/Environment.h"

#include <type_traits>

// The operations hand their callers' receivers to the loaders unchanged.
static_assert(std::is_same_v<ApiCallback, DataSilentLoader::Callback>);
static_assert(std::is_same_v<ApiUploadCallback, MultiPartRequest::DataResultCallBack>);
static_assert(std::is_same_v<ApiDelegate, std::weak_ptr<DataCenterDelegate>>);

std::shared_ptr<ApiSender> ApiSender::current()
{
    return os::Environment::current().singleton<ApiSender>();
}

DataSilentLoaderPtr ApiSender::load(ApiRequest request)
{
    if (request.kind == ApiRequest::Kind::Get)
        return DataSilentLoader::getURL(request.path, std::move(request.callback));
    return DataSilentLoader::postURL(request.path, request.form->toUriData(), std::move(request.callback));
}

DataCenterPtr ApiSender::loadList(ApiRequest request)
{
    return DataCenter::postURL(request.path, request.form->toUriData(), std::move(request.delegate));
}

MultiPartRequestPtr ApiSender::upload(ApiRequest request)
{
    auto upload = std::make_shared<MultiPartRequest>();
    for (const ApiRequest::Part& part : request.parts) {
        if (part.isData)
            upload->addPostFileData(std::string(part.data.begin(), part.data.end()), part.key);
        else
            upload->addPostString(part.text, part.key);
    }
    upload->setDataResultCallBack(std::move(request.uploadCallback));
    // The loader builds the full address of every path the one way (host,
    // scheme of the API setting, common query), so uploads that name their
    // full address reach the same place as the others.
    return upload->requestUrl(request.path);
}
