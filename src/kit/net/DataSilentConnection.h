#pragma once

#include "DataHttpConnection.h"
#include "LiveObjectCount.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// A fire-and-forget request for callers that want the reply bytes themselves
// (a share picture, a report whose reply is no envelope): no JSON, no offline
// text, no relogin signal. Success, failure and progress each go to a
// callback on the main run loop; the request keeps itself alive until it has
// reported or is stopped.
//
//   auto request = DataSilentConnection::getURL(iconUrl, [](const auto& r, const std::string& bytes) { ... });
//   request->setErrorCallBack([](const auto& r, const HttpError& e) { ... });
class DataSilentConnection : public DataHttpConnectionDelegate,
                             public std::enable_shared_from_this<DataSilentConnection> {
public:
    using Ptr = std::shared_ptr<DataSilentConnection>;
    using SuccessCallBack = std::function<void(const Ptr& request, const std::string& data)>;
    using ErrorCallBack = std::function<void(const Ptr& request, const HttpError& error)>;
    // The bytes received so far and the announced total (0 when unknown).
    using ProgressCallBack = std::function<void(const Ptr& request, std::int64_t received, std::int64_t total)>;

    // POST with a body, GET without; an empty user agent means the product's.
    static Ptr postURL(const std::string& url, std::optional<std::string> postData, const std::string& userAgent,
        SuccessCallBack onSuccess);
    static Ptr postURL(const std::string& url, std::optional<std::string> postData, SuccessCallBack onSuccess = {})
    {
        return postURL(url, std::move(postData), std::string(), std::move(onSuccess));
    }
    static Ptr getURL(const std::string& url, SuccessCallBack onSuccess = {})
    {
        return postURL(url, std::nullopt, std::string(), std::move(onSuccess));
    }

    DataSilentConnection() = default;
    ~DataSilentConnection() override;

    // Set right after starting, in the same run-loop turn.
    void setErrorCallBack(ErrorCallBack callback) { errorCallBack_ = std::move(callback); }
    void setProgressCallBack(ProgressCallBack callback) { progressCallBack_ = std::move(callback); }
    void setOnSuccessCallBack(SuccessCallBack callback) { onSuccessCallBack_ = std::move(callback); }
    const std::shared_ptr<DataHttpConnection>& dataConn() const { return dataConn_; }

    // Drops the callbacks, stops the transfer and gives up the hold on itself.
    void stopLoading();

    void onError(DataHttpConnection& connection, const HttpError& error) override;
    void onReceived(DataHttpConnection& connection, const std::string& data) override;
    void onDownloadedSize(DataHttpConnection& connection, std::int64_t size) override;

private:
    bool has_released_ = false;
    ErrorCallBack errorCallBack_;
    ProgressCallBack progressCallBack_;
    std::shared_ptr<DataHttpConnection> dataConn_;
    SuccessCallBack onSuccessCallBack_;
    LiveObjectCount live_ { "DataSilentConnection" };
};
