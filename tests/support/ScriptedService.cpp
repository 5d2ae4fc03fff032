#include "ScriptedService.h"

#include "ScriptedMediaCloud.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataCenter.h"
#include "kit/net/DataCenterDelegate.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

namespace testing_support {

std::shared_ptr<ScriptedService> ScriptedService::install()
{
    auto service = std::make_shared<ScriptedService>();
    os::Environment::current().setSingleton<ApiSender>(service);
    // The media cloud is a service too: with the service scripted, so is it.
    ScriptedMediaCloud::install();
    // A scripted service holds no push stream; nothing is contacted for one.
    AppSettings::current().pushPath.clear();
    return service;
}

void ScriptedService::reply(const std::string& path, const std::string& json)
{
    auto& script = scripts_[path];
    script.results.push_back(nullptr);
    script.json.push_back(json);
}

void ScriptedService::reply(const std::string& path, DataResultPtr result)
{
    auto& script = scripts_[path];
    script.results.push_back(std::move(result));
    script.json.emplace_back();
}

void ScriptedService::unscript(const std::string& path)
{
    scripts_.erase(path);
}

DataResultPtr ScriptedService::scripted(const std::string& path)
{
    auto it = scripts_.find(path);
    if (it == scripts_.end() || it->second.results.empty())
        return nullptr;
    auto& script = it->second;
    DataResultPtr result = script.results.front();
    // A text reply is read afresh for each request, so a page that changes
    // its reply never changes the next one.
    if (!result)
        result = DataResult::fromJSONString(script.json.front());
    if (script.results.size() > 1) {
        script.results.pop_front();
        script.json.pop_front();
    }
    return result;
}

void ScriptedService::answerSoon(const ApiRequest& request, DataCenterPtr center)
{
    auto result = scripted(request.path);
    if (!result)
        return;
    os::Environment::current().runLoop().post([request, center, result] {
        if (!center) {
            answer(request, result);
            return;
        }
        if (auto delegate = center->delegate().lock())
            delegate->onReceived(*center, result);
    });
}

DataSilentLoaderPtr ScriptedService::load(ApiRequest request)
{
    sent_.push_back(request);
    answerSoon(request, nullptr);
    return nullptr;
}

DataCenterPtr ScriptedService::loadList(ApiRequest request)
{
    auto center = std::make_shared<DataCenter>();
    center->setDelegate(request.delegate);
    sent_.push_back(request);
    if (scripts_.count(request.path))
        answerSoon(request, center);
    else
        openLists_.emplace_back(request.path, center);
    return center;
}

MultiPartRequestPtr ScriptedService::upload(ApiRequest request)
{
    sent_.push_back(request);
    answerSoon(request, nullptr);
    return nullptr;
}

std::vector<ApiRequest> ScriptedService::sent(const std::string& path) const
{
    std::vector<ApiRequest> out;
    for (const ApiRequest& request : sent_) {
        if (request.path == path)
            out.push_back(request);
    }
    return out;
}

bool ScriptedService::answerLatest(const DataResultPtr& result)
{
    while (!openLists_.empty()) {
        auto center = openLists_.back().second;
        openLists_.pop_back();
        if (auto delegate = center->delegate().lock()) {
            delegate->onReceived(*center, result);
            return true;
        }
    }
    return false;
}

bool ScriptedService::answerLatest(const std::string& path, const DataResultPtr& result)
{
    for (auto it = openLists_.rbegin(); it != openLists_.rend(); ++it) {
        if (it->first != path)
            continue;
        auto center = it->second;
        openLists_.erase(std::next(it).base());
        if (auto delegate = center->delegate().lock())
            delegate->onReceived(*center, result);
        return true;
    }
    auto requests = sent(path);
    if (requests.empty())
        return false;
    answer(requests.back(), result);
    return true;
}

std::vector<ScriptedService::Field> ScriptedService::fields(const ApiRequest& request)
{
    std::vector<Field> out;
    if (request.kind == ApiRequest::Kind::Multipart) {
        for (const ApiRequest::Part& part : request.parts) {
            out.emplace_back(
                part.key, part.isData ? "<data:" + std::string(part.data.begin(), part.data.end()) + ">" : part.text);
        }
        return out;
    }
    if (request.form) {
        for (const auto& [key, value] : request.form->toDictionary())
            out.emplace_back(key, value.asString());
    }
    return out;
}

std::string ScriptedService::field(const ApiRequest& request, const std::string& key)
{
    for (const auto& [name, value] : fields(request)) {
        if (name == key)
            return value;
    }
    return "<none>";
}

void ScriptedService::answer(const ApiRequest& request, const DataResultPtr& result)
{
    if (request.callback)
        request.callback(nullptr, result);
    if (request.uploadCallback)
        request.uploadCallback(nullptr, result);
}

} // namespace testing_support
