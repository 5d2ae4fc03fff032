#pragma once

#include "DataCenterDelegate.h"
#include "DataHttpConnection.h"

#include "kit/data/model/DataValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One server operation answered by a JSON reply envelope:
//
//   auto center = DataCenter::postURL("recipe/getRecipeList", item->toUriData(), weakDelegate);
//
// The path is relative (completed by DataHttpUri) or a full address; a body
// makes it a form POST, none a GET. The reply or the failure becomes a
// DataResult, delivered once to the delegate on the main run loop, with the
// kit's rules: the offline text when the device has no network, "网络不给力..."
// for a body that is not JSON, "Data parser error!" / "Data format error!",
// an embedded "push_msg" taken out of detailinfo, and the relogin reply
// ("status" -2 with a message containing "登录") posting "PleaseRelogin"
// instead of delivering. It keeps itself alive while the request runs, so the
// caller may drop it; `stopLoading` ends it without a callback.
class DataCenter : public DataHttpConnectionDelegate, public std::enable_shared_from_this<DataCenter> {
public:
    static std::shared_ptr<DataCenter> postURL(
        const std::string& url, std::optional<std::string> postData, std::weak_ptr<DataCenterDelegate> delegate);
    static std::shared_ptr<DataCenter> getURL(const std::string& url, std::weak_ptr<DataCenterDelegate> delegate)
    {
        return postURL(url, std::nullopt, std::move(delegate));
    }
    // Parses reply bytes as if they had been received and ends at once,
    // calling nobody; the envelope is then read with getResult().
    static std::shared_ptr<DataCenter> parserData(const std::string& data);

    DataCenter();
    ~DataCenter() override;

    const DataResultPtr& getResult() const { return result_; }
    std::weak_ptr<DataCenterDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<DataCenterDelegate> delegate) { delegate_ = std::move(delegate); }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    // The running connection (nullptr once ended).
    const std::shared_ptr<DataHttpConnection>& conn() const { return conn_; }

    // Clears the receiver, stops and drops the connection, ends without a callback.
    void stopLoading();

    void onError(DataHttpConnection& connection, const HttpError& error) override;
    void onReceived(DataHttpConnection& connection, const std::string& data) override;

    // Reads reply bytes into `result`: a JSON object fills the envelope;
    // anything else sets a local error with the kit's parse texts.
    static void parseReply(const std::string& data, DataResult& result);

    // The name posted for the relogin reply.
    static constexpr const char* kPleaseRelogin = "PleaseRelogin";
    // The service's word that the session has ended (status -2 with a
    // message about the login).
    static bool isReloginReply(const DataResult& result);

private:
    void start(const std::string& url, std::optional<std::string> postData);
    void onFinished();
    void fetchPushMessageFromResult();
    void releaseSelf();

    std::shared_ptr<DataHttpConnection> conn_;
    bool self_load_finished_ = false;
    DataResultPtr result_;
    std::weak_ptr<DataCenterDelegate> delegate_;
    std::int64_t tag_ = 0;
    bool retained_ = false;
};
