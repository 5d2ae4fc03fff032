#include "DataSilentConnection.h"

#include "kit/category/NSObject+ORV.h"
#include "kit/net/ClientIdentity.h"
#include "platform/os/MainThread.h"

DataSilentConnection::Ptr DataSilentConnection::postURL(const std::string& url, std::optional<std::string> postData,
    const std::string& userAgent, SuccessCallBack onSuccess)
{
    auto request = std::make_shared<DataSilentConnection>();
    NSObjectORV::objRetain(request);
    request->onSuccessCallBack_ = std::move(onSuccess);
    std::weak_ptr<DataHttpConnectionDelegate> me = request;
    request->dataConn_ = DataHttpConnection::PostUrl(
        url, std::move(postData), me, userAgent.empty() ? ClientIdentity::userAgent() : userAgent);
    return request;
}

DataSilentConnection::~DataSilentConnection()
{
    if (dataConn_)
        dataConn_->stopLoading();
}

void DataSilentConnection::stopLoading()
{
    os::checkMainThread("DataSilentConnection");
    errorCallBack_ = nullptr;
    progressCallBack_ = nullptr;
    onSuccessCallBack_ = nullptr;
    if (dataConn_) {
        dataConn_->stopLoading();
        dataConn_.reset();
    }
    if (!has_released_) {
        has_released_ = true;
        NSObjectORV::objAutoRelease(this);
    }
}

void DataSilentConnection::onDownloadedSize(DataHttpConnection& connection, std::int64_t size)
{
    if (auto callback = progressCallBack_)
        callback(shared_from_this(), size, connection.contentTotalSize());
}

void DataSilentConnection::onError(DataHttpConnection&, const HttpError& error)
{
    auto self = shared_from_this();
    if (auto callback = errorCallBack_)
        callback(self, error);
    stopLoading();
}

void DataSilentConnection::onReceived(DataHttpConnection&, const std::string& data)
{
    auto self = shared_from_this();
    if (auto callback = onSuccessCallBack_)
        callback(self, data);
    stopLoading();
}
