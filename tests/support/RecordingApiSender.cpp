/*
 * Records API requests in place of sending them. Once installed as the environment's `ApiSender`,
 * its three sending operations append to one shared list in call order and return null. A test
 * then reads that list, flattens a request into key and text pairs, or hands a result to its
 * callbacks itself.
 */
#include "RecordingApiSender.h"

#include "kit/data/model/DataItem.h"
#include "platform/os/Environment.h"

namespace testing_support {

std::shared_ptr<RecordingApiSender> RecordingApiSender::install()
{
    auto sender = std::make_shared<RecordingApiSender>();
    os::Environment::current().setSingleton<ApiSender>(sender);
    return sender;
}

DataSilentLoaderPtr RecordingApiSender::load(ApiRequest request)
{
    // No callback runs here, so the request stays unanswered until a test passes it to `reply`.
    sent_.push_back(std::move(request));
    return nullptr;
}

DataCenterPtr RecordingApiSender::loadList(ApiRequest request)
{
    sent_.push_back(std::move(request));
    return nullptr;
}

MultiPartRequestPtr RecordingApiSender::upload(ApiRequest request)
{
    sent_.push_back(std::move(request));
    return nullptr;
}

std::vector<RecordingApiSender::Field> RecordingApiSender::fields(const ApiRequest& request)
{
    std::vector<Field> out;
    if (request.kind == ApiRequest::Kind::Multipart) {
        for (const ApiRequest::Part& part : request.parts) {
            out.emplace_back(
                part.key, part.isData ? "<data:" + std::string(part.data.begin(), part.data.end()) + ">" : part.text);
        }
        return out;
    }
    // A request that is not multipart and has no form yields an empty list.
    if (request.form) {
        for (const auto& [key, value] : request.form->toDictionary())
            out.emplace_back(key, value.asString());
    }
    return out;
}

std::vector<ApiRequest> RecordingApiSender::sent(const std::string& path) const
{
    std::vector<ApiRequest> out;
    for (const ApiRequest& request : sent_)
        if (request.path == path)
            out.push_back(request);
    return out;
}

void RecordingApiSender::reply(const ApiRequest& request, const DataResultPtr& result)
{
    // The callbacks get null as their first argument, and both run when both are set.
    if (request.callback)
        request.callback(nullptr, result);
    if (request.uploadCallback)
        request.uploadCallback(nullptr, result);
}

} // namespace testing_support
