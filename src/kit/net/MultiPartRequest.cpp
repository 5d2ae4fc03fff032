#include "MultiPartRequest.h"

#include "DataCenter.h"
#include "DataHttpUri.h"
#include "DebugRequestHeaders.h"
#include "kit/net/NetErrorText.h"

#include "kit/category/NSObject+ORV.h"
#include "kit/constant/AppGlobals.h"
#include "kit/constant/AppSettings.h"
#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/ClientIdentity.h"
#include "kit/util/FSManager.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/MainThread.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Reachability.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

MultiPartRequest::~MultiPartRequest()
{
    if (requestOperation_)
        requestOperation_->cancel();
}

bool MultiPartRequest::addPostString(const std::string& text, const std::string& key)
{
    os::checkMainThread("MultiPartRequest");
    if (started_)
        return false;
    formDataArray_.push_back({ MultiPartRequestFormItem::Text, text, key, {}, {} });
    return true;
}

bool MultiPartRequest::addPostFilePath(const std::string& path, const std::string& key)
{
    os::checkMainThread("MultiPartRequest");
    if (started_ || !FSManager::isFile(path))
        return false;
    formDataArray_.push_back({ MultiPartRequestFormItem::FilePath, {}, key, path, {} });
    return true;
}

bool MultiPartRequest::addPostFileData(const std::string& bytes, const std::string& key)
{
    os::checkMainThread("MultiPartRequest");
    if (started_)
        return false;
    formDataArray_.push_back({ MultiPartRequestFormItem::Data, bytes, key, {}, {} });
    return true;
}

void MultiPartRequest::clearCallBack()
{
    sendCallBack_ = nullptr;
    recvCallBack_ = nullptr;
    successCallBack_ = nullptr;
    failedCallBack_ = nullptr;
    dataResultCallBack_ = nullptr;
}

MultiPartRequest::Ptr MultiPartRequest::requestUrl(const std::string& url)
{
    os::checkMainThread("MultiPartRequest");
    auto self = shared_from_this();
    if (started_ || stoped_)
        return self;
    started_ = true;
    NSObjectORV::objRetain(self);

    auto& loop = os::Environment::current().runLoop();
    auto full = DataHttpUri::buildFullURI(url, AppSettings::current().apiUsesHttps(), DataHttpUri::kAppApi);
    if (!full) {
        loop.post(os::bindWeak(this, [](MultiPartRequest& me) {
            me.onComplete(HttpError { "NSURLErrorDomain", -1002, "unsupported URL" });
        }));
        return self;
    }

    HttpTransfer::Request request;
    request.url = *full;
    request.userAgent = ClientIdentity::userAgent();
    request.timeoutSeconds = APP_CONNECT_TIMEOUT_SECONDS();
    request.failAtStatus = 0;
    request.maxBodyBytes = AppSettings::current().replyBodyCap;
    request.headers = DebugRequestHeaders::headers();
    if (APP_DEBUG_PRINT_REQUEST_URI())
        os::Environment::current().log().debug("", "URL: " + *full);
    for (const auto& item : formDataArray_) {
        HttpFormPart part;
        part.name = item.formKey;
        switch (item.formType) {
        case MultiPartRequestFormItem::FilePath:
            part.filePath = item.filePath;
            part.fileName = item.filePath.substr(item.filePath.find_last_of('/') + 1);
            part.mimeType = mimeTypeForPath(item.filePath);
            break;
        case MultiPartRequestFormItem::Data:
            part.data = item.formData;
            part.fileName = item.formKey + ".dat";
            part.mimeType = "application/octet-stream";
            break;
        default:
            part.data = item.formData;
            break;
        }
        request.parts.push_back(std::move(part));
    }

    HttpTransfer::Handlers handlers;
    handlers.response = os::bindWeak(this, [](MultiPartRequest& me, const HttpResponse& r) { me.onResponse(r); });
    handlers.data = os::bindWeak(this, [](MultiPartRequest& me, std::string chunk) { me.onData(std::move(chunk)); });
    observesRecv_ = static_cast<bool>(recvCallBack_);
    if (sendCallBack_) {
        handlers.uploadProgress = os::bindWeak(this, [](MultiPartRequest& me, std::int64_t sent, std::int64_t total) {
            if (me.sendCallBack_)
                me.sendCallBack_(os::sharedSelf(&me), progressPercent(sent, total));
        });
    }
    handlers.complete
        = os::bindWeak(this, [](MultiPartRequest& me, const std::optional<HttpError>& error) { me.onComplete(error); });
    requestOperation_ = HttpTransfer::start(loop, std::move(request), std::move(handlers));
    return self;
}

void MultiPartRequest::stopLoading()
{
    os::checkMainThread("MultiPartRequest");
    if (stoped_)
        return;
    stoped_ = true;
    clearCallBack();
    if (requestOperation_ && !hasEnded_)
        requestOperation_->cancel();
    requestOperation_.reset();
    if (started_)
        NSObjectORV::objAutoRelease(this);
}

void MultiPartRequest::onResponse(const HttpResponse& response)
{
    statusCode_ = response.statusCode;
    std::string length = response.header("content-length");
    expectedLength_ = length.empty() ? 0 : std::strtoll(length.c_str(), nullptr, 10);
    body_.clear();
}

void MultiPartRequest::onData(std::string chunk)
{
    if (body_.empty())
        body_ = std::move(chunk);
    else
        body_ += chunk;
    if (observesRecv_ && recvCallBack_)
        recvCallBack_(shared_from_this(), progressPercent(static_cast<std::int64_t>(body_.size()), expectedLength_));
}

void MultiPartRequest::onComplete(const std::optional<HttpError>& error)
{
    if (stoped_ || hasEnded_)
        return;
    hasEnded_ = true;
    if (error)
        onFailed(*error);
    else if (statusCode_ >= 200 && statusCode_ <= 299)
        onSuccess();
    else
        onFailed(HttpError {
            "MultiPartRequest", -1011, "Expected status code in (200-299), got " + std::to_string(statusCode_) });
}

void MultiPartRequest::onSuccess()
{
    auto self = shared_from_this();
    if (auto callback = successCallBack_)
        callback(self, body_);
    if (auto callback = std::exchange(dataResultCallBack_, nullptr)) {
        auto result = DataResult::create();
        // Read with the request loaders' rules, so a body that is no envelope
        // is a local error rather than an empty success.
        DataCenter::parseReply(body_, *result);
        callback(self, result);
        // An upload that met the end of the session is ended for its page
        // first (its wait, its flags), then the session ends as for any
        // request, which clears the tip the page showed.
        if (DataCenter::isReloginReply(*result))
            os::Environment::current().notificationCenter().post(DataCenter::kPleaseRelogin);
    }
    stopLoading();
}

void MultiPartRequest::onFailed(const HttpError& error)
{
    auto self = shared_from_this();
    if (auto callback = failedCallBack_)
        callback(self, error);
    if (auto callback = std::exchange(dataResultCallBack_, nullptr)) {
        auto result = DataResult::create();
        result->setHasError(true);
        result->setLocalError(true);
        result->setMessage(NetErrorText::forError(error));
        if (!os::Environment::current().reachability().isReachable())
            result->setMessage(LibStrings::get_common_text_network_offline());
        callback(self, result);
    }
    stopLoading();
}

float MultiPartRequest::progressPercent(std::int64_t bytes, std::int64_t total)
{
    if (total == 0)
        total = bytes + 1'024'000;
    float percent = static_cast<float>(static_cast<double>(bytes) * 100.0 / static_cast<double>(total));
    return std::clamp(percent, 0.0f, 100.0f);
}

std::string MultiPartRequest::mimeTypeForPath(const std::string& path)
{
    static const std::pair<const char*, const char*> kTypes[] = {
        { "jpg", "image/jpeg" },
        { "jpeg", "image/jpeg" },
        { "png", "image/png" },
        { "gif", "image/gif" },
        { "bmp", "image/bmp" },
        { "webp", "image/webp" },
        { "mp3", "audio/mpeg" },
        { "amr", "audio/amr" },
        { "caf", "audio/x-caf" },
        { "wav", "audio/wav" },
        { "mp4", "video/mp4" },
        { "mov", "video/quicktime" },
        { "txt", "text/plain" },
        { "json", "application/json" },
        { "pdf", "application/pdf" },
        { "zip", "application/zip" },
    };
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        std::string ext = path.substr(dot + 1);
        std::transform(
            ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const auto& [e, type] : kTypes)
            if (ext == e)
                return type;
    }
    return "application/octet-stream";
}
