#include "DataHttpConnection.h"

#include "DataHttpUri.h"
#include "DebugRequestHeaders.h"
#include "ThirdApiFlagManager.h"

#include "kit/constant/AppGlobals.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/encrypt/CQEncrypt.h"
#include "kit/data/parser/DataJson.h"
#include "kit/net/ClientIdentity.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cstdlib>

std::shared_ptr<DataHttpConnection> DataHttpConnection::PostUrl(
    const std::string& url, std::optional<std::string> postData, DelegatePtr delegate, const std::string& userAgent)
{
    auto connection = std::make_shared<DataHttpConnection>(url, std::move(delegate));
    connection->start(std::move(postData), userAgent.empty() ? ClientIdentity::userAgent() : userAgent);
    return connection;
}

DataHttpConnection::DataHttpConnection(std::string url, DelegatePtr delegate)
    : delegate_(std::move(delegate))
    , requestURL_(std::move(url))
{
}

DataHttpConnection::~DataHttpConnection()
{
    if (transfer_)
        transfer_->cancel();
    hideIndicator();
}

void DataHttpConnection::hideIndicator()
{
    if (!showsIndicator_)
        return;
    showsIndicator_ = false;
    if (os::Environment::exists())
        ClientIdentity::hiddenNetworkIndicator();
}

void DataHttpConnection::start(std::optional<std::string> postData, std::string userAgent)
{
    postData_ = std::move(postData);
    userAgent_ = std::move(userAgent);
    startTransfer();
}

void DataHttpConnection::startTransfer()
{
    auto& loop = os::Environment::current().runLoop();
    const AppSettings& settings = AppSettings::current();
    // Parsed once, by libcurl: an address it cannot read ends the transfer
    // with "unsupported URL", as an empty one does here.
    fullURL_ = DataHttpUri::buildAppFullURL(requestURL_, settings.apiUsesHttps());
    if (fullURL_.empty()) {
        loop.post(os::bindWeak(this, [](DataHttpConnection& self) {
            self.onFinished(HttpError { "NSURLErrorDomain", -1002, "unsupported URL" });
        }));
        return;
    }
    HttpTransfer::Request request;
    request.url = fullURL_;
    request.body = postData_;
    request.userAgent = userAgent_;
    request.timeoutSeconds = settings.APP_CONNECT_TIMEOUT_SECONDS;
    request.failAtStatus = 400;
    request.maxBodyBytes = settings.replyBodyCap;
    request.headers = DebugRequestHeaders::headers();
    // One weak reference, copied into each handler.
    auto weak = os::weakSelf(this);
    HttpTransfer::Handlers handlers;
    handlers.response = [weak](const HttpResponse& r) {
        if (auto self = weak.lock())
            self->onResponse(r);
    };
    handlers.data = [weak](std::string chunk) {
        if (auto self = weak.lock())
            self->onData(std::move(chunk));
    };
    handlers.complete = [weak](const std::optional<HttpError>& error) {
        if (auto self = weak.lock())
            self->onFinished(error);
    };
    transfer_ = HttpTransfer::start(loop, std::move(request), std::move(handlers));
    showsIndicator_ = true;
    ClientIdentity::showNetworkIndicator();
}

void DataHttpConnection::stopLoading()
{
    delegate_.reset();
    cancel();
    finished_ = true;
    hideIndicator();
}

void DataHttpConnection::cancel()
{
    if (finished_ || !transfer_)
        return;
    transfer_->cancel();
}

void DataHttpConnection::onResponse(const HttpResponse& response)
{
    contentTotalSize_ = 0;
    data_.clear();
    std::string length = response.header("content-length");
    contentTotalSize_ = length.empty() ? 0 : std::strtoll(length.c_str(), nullptr, 10);
    auto host = DataHttpUri::domainForURL(fullURL_);
    std::string none;
    ThirdApiFlagManager::setThirdApiFlag(response.header("jobs-api-name"), host ? *host : none);
    statusCode_ = static_cast<std::int32_t>(response.statusCode);
    retryAfter_
        = (statusCode_ == 429 || statusCode_ == 503) ? retryAfterSeconds(response.header("retry-after")) : std::nullopt;
}

std::optional<double> DataHttpConnection::retryAfterSeconds(const std::string& value)
{
    // Only the form in seconds; a date or anything else is not waited for.
    if (value.empty() || value.size() > 6)
        return std::nullopt;
    for (char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    const double seconds = std::strtod(value.c_str(), nullptr);
    if (seconds > kLongestRetryAfterSeconds)
        return std::nullopt;
    return seconds;
}

void DataHttpConnection::onData(std::string chunk)
{
    if (finished_)
        return;
    // A reply of one chunk is taken as it is, without a copy. The body keeps
    // room after it, so the JSON reader reads it where it lies.
    if (data_.empty()) {
        data_ = std::move(chunk);
    } else {
        if (data_.capacity() - data_.size() < chunk.size() + DataJson::kReadPadding)
            data_.reserve(std::max(data_.capacity() * 2, data_.size() + chunk.size() + DataJson::kReadPadding));
        data_ += chunk;
    }
    if (auto delegate = delegate_.lock())
        delegate->onDownloadedSize(*this, static_cast<std::int64_t>(data_.size()));
}

void DataHttpConnection::onFinished(const std::optional<HttpError>& error)
{
    if (finished_)
        return;
    // The service asked for a pause (busy, or too many requests): wait as
    // long as it said, within a bound, and ask once more.
    if (error && retryAfter_ && !retried_) {
        retried_ = true;
        const double seconds = *retryAfter_;
        retryAfter_.reset();
        transfer_.reset();
        hideIndicator();
        os::Environment::current().runLoop().schedule(seconds, os::bindWeak(this, [](DataHttpConnection& self) {
            if (!self.finished_)
                self.startTransfer();
        }));
        return;
    }
    finished_ = true;
    transfer_.reset();
    hideIndicator();
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    // The receiver may drop this connection while it is being told.
    auto keep = shared_from_this();
    if (error) {
        delegate->onError(*this, *error);
        return;
    }
    // A container is opened at any size up to the reply cap, which bounds
    // what it yields as it bounds what arrives.
    if (CQEncrypt::isCQEncryptedData(data_)) {
        bool tooLarge = false;
        auto plain = CQEncrypt::decrypt(data_, AppSettings::current().replyBodyCap, tooLarge);
        if (plain) {
            data_.clear();
            data_.shrink_to_fit();
            delegate->onReceived(*this, *plain);
            return;
        }
        if (tooLarge) {
            data_.clear();
            data_.shrink_to_fit();
            delegate->onError(*this, HttpTransfer::tooLargeError());
            return;
        }
    }
    delegate->onReceived(*this, data_);
}
