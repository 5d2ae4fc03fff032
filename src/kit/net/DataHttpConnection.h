#pragma once

#include "HttpTransfer.h"
#include "LiveObjectCount.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class DataHttpConnection;

// The receiver of a connection; called on the main run loop.
class DataHttpConnectionDelegate {
public:
    virtual ~DataHttpConnectionDelegate() = default;
    virtual void onError(DataHttpConnection& connection, const HttpError& error) = 0;
    // The reply body, already opened when it was an encrypted container.
    virtual void onReceived(DataHttpConnection& connection, const std::string& data) = 0;
    // Body bytes received so far; optional.
    virtual void onDownloadedSize(DataHttpConnection& connection, std::int64_t size) { }
};

// One HTTP request of the kit: a relative API path (completed by DataHttpUri
// with the scheme of the API base setting) or a full http(s) address; GET, or
// a form POST when body bytes are given. 50 s time-out by default, the
// product's user agent, no cookies, no cached replies. A status of 400 or
// above ends it with "HTTP %d error". An encrypted reply container is opened
// before delivery. A 429 or 503 reply with a Retry-After of at most
// kLongestRetryAfterSeconds is asked again once, after that pause. It starts
// when created; whoever creates it holds it, and dropping it stops it without
// a callback.
class DataHttpConnection : public std::enable_shared_from_this<DataHttpConnection> {
public:
    using DelegatePtr = std::weak_ptr<DataHttpConnectionDelegate>;
    static constexpr double kLongestRetryAfterSeconds = 30.0;

    static std::shared_ptr<DataHttpConnection> PostUrl(const std::string& url, std::optional<std::string> postData,
        DelegatePtr delegate, const std::string& userAgent = {});
    static std::shared_ptr<DataHttpConnection> GetUrl(
        const std::string& url, DelegatePtr delegate, const std::string& userAgent = {})
    {
        return PostUrl(url, std::nullopt, std::move(delegate), userAgent);
    }

    ~DataHttpConnection();
    DataHttpConnection(const DataHttpConnection&) = delete;
    DataHttpConnection& operator=(const DataHttpConnection&) = delete;

    // Clears the receiver, cancels the transfer and ends without any callback.
    void stopLoading();
    // Cancels the transfer unless the request has finished.
    void cancel();

    const std::string& requestURL() const { return requestURL_; }
    void setRequestURL(std::string url) { requestURL_ = std::move(url); }
    std::int64_t contentTotalSize() const { return contentTotalSize_; }
    std::int32_t statusCode() const { return statusCode_; }
    bool finished() const { return finished_; }
    // The address actually requested.
    const std::string& fullURL() const { return fullURL_; }

    // Built by PostUrl / GetUrl.
    DataHttpConnection(std::string url, DelegatePtr delegate);

private:
    void start(std::optional<std::string> postData, std::string userAgent);
    void startTransfer();
    // A Retry-After in seconds within the bound, else none.
    static std::optional<double> retryAfterSeconds(const std::string& value);
    void onResponse(const HttpResponse& response);
    void onData(std::string chunk);
    void onFinished(const std::optional<HttpError>& error);
    void hideIndicator();

    std::string data_;
    std::optional<std::string> postData_;
    std::string userAgent_;
    std::optional<double> retryAfter_;
    bool retried_ = false;
    DelegatePtr delegate_;
    bool finished_ = false;
    std::int32_t statusCode_ = 0;
    std::string requestURL_;
    std::string fullURL_;
    std::int64_t contentTotalSize_ = 0;
    std::shared_ptr<HttpTransfer> transfer_;
    // The network activity indicator was asked for and not yet given back.
    bool showsIndicator_ = false;
    LiveObjectCount live_ { "DataHttpConnection" };
};
