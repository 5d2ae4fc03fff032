#include "MediaCloud.h"

#include "ApiReply.h"
#include "CheckText.h"

#include "kit/data/model/DataItem.h"

#include <httplib.h>

#include <algorithm>

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr std::size_t kMaxNameBytes = 64;

void answer(httplib::Response& response, const DataResultPtr& envelope)
{
    response.set_content(ApiReply::toJson(envelope), kJsonType);
}

std::string field(const httplib::Request& request, const char* key)
{
    if (request.has_file(key))
        return request.get_file_value(key).content;
    return request.get_param_value(key);
}

// A cloud file name: letters, digits, "-" and "_" (a UUID is one).
bool isCloudName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameBytes)
        return false;
    for (char c : name)
        if (c != '-' && !CheckText::isPlainName(std::string_view(&c, 1)))
            return false;
    return true;
}

} // namespace

std::string MediaCloud::contentTypeOf(std::string_view bytes)
{
    if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp")
        return "video/mp4";
    if (bytes.starts_with("ID3"))
        return "audio/mpeg";
    // An MPEG audio frame header: eleven sync bits, then layer III.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && (static_cast<unsigned char>(bytes[1]) & 0xE6) == 0xE2)
        return "audio/mpeg";
    return {};
}

void MediaCloud::answerUpload(
    const httplib::Request& request, httplib::Response& response, const std::string& owner, const std::string& baseUrl)
{
    if (owner.empty())
        return answer(response, ApiReply::relogin());
    const std::string name = field(request, "name");
    if (name.empty())
        return answer(response, ApiReply::failure("缺少参数：name"));
    if (!isCloudName(name))
        return answer(response, ApiReply::failure("文件名格式错误"));
    if (!request.has_file("file") || request.get_file_value("file").content.empty())
        return answer(response, ApiReply::failure("请选择要上传的文件"));
    std::string bytes = request.get_file_value("file").content;
    if (bytes.size() > kMaxFileBytes)
        return answer(response, ApiReply::failure("文件不能超过7MB"));
    const std::string type = contentTypeOf(bytes);
    if (type.empty())
        return answer(response, ApiReply::failure("只能上传语音或视频"));
    const std::string file = name + (type == "video/mp4" ? ".mp4" : ".mp3");

    std::lock_guard lock(mutex_);
    if (DemoClips::isDemoName(name) || owners_.contains(name))
        return answer(response, ApiReply::failure("文件已存在"));
    const std::size_t size = bytes.size();
    owners_.emplace(name, owner);
    keptBytes_ += size;
    keptByOwner_[owner] += size;
    uploads_.emplace(file, Upload { owner, type, std::make_shared<const std::string>(std::move(bytes)) });
    order_.push_back(file);
    trimOwner(owner, kMaxKeptBytesPerUser);
    while (keptBytes_ > kMaxKeptBytes) {
        auto most = std::max_element(
            keptByOwner_.begin(), keptByOwner_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        trimOwner(most->first, most->second - 1);
    }
    auto stored = DataItem::create();
    stored->setString(name, "name");
    stored->setString(baseUrl + kPathPrefix + file, "url");
    stored->setLong(static_cast<std::int64_t>(size), "size");
    answer(response, ApiReply::detail(stored));
}

void MediaCloud::trimOwner(const std::string& owner, std::size_t most)
{
    for (auto it = order_.begin(); it != order_.end() && keptByOwner_[owner] > most;) {
        auto found = uploads_.find(*it);
        if (found == uploads_.end() || found->second.owner != owner) {
            ++it;
            continue;
        }
        const std::size_t size = found->second.bytes->size();
        keptBytes_ -= size;
        keptByOwner_[owner] -= size;
        uploads_.erase(found);
        it = order_.erase(it);
    }
    if (keptByOwner_[owner] == 0)
        keptByOwner_.erase(owner);
}

bool MediaCloud::serve(std::string_view file, httplib::Response& response)
{
    {
        std::lock_guard lock(mutex_);
        if (auto found = uploads_.find(std::string(file)); found != uploads_.end()) {
            response.set_content(*found->second.bytes, found->second.contentType);
            return true;
        }
    }
    auto demo = clips_.clip(file);
    if (!demo.bytes)
        return false;
    response.set_content(*demo.bytes, demo.contentType);
    return true;
}

std::optional<MediaCloud::Upload> MediaCloud::uploadForTesting(const std::string& name)
{
    std::lock_guard lock(mutex_);
    for (const char* ext : { ".mp3", ".mp4" })
        if (auto found = uploads_.find(name + ext); found != uploads_.end())
            return found->second;
    return std::nullopt;
}
