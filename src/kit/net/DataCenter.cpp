#include "DataCenter.h"

#include "kit/category/NSObject+ORV.h"
#include "kit/category/NSString+Misc.h"
#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/data/parser/DataJson.h"
#include "kit/net/NetErrorText.h"
#include "platform/os/Environment.h"
#include "platform/os/MainThread.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Reachability.h"
#include "platform/os/WeakSelf.h"

#include <cctype>
#include <strings.h>
#include <utility>

namespace {

const char* const kNotJsonText = "网络不给力...";

// A body that cannot even begin a JSON value (an error page, stray bytes):
// the reader's "Unexpected token" case, shown as the weak-network text.
bool beginsLikeJson(const std::string& data)
{
    for (unsigned char c : data) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '{' || c == '[' || c == '"' || c == '-' || std::isdigit(c) || c == 't' || c == 'f' || c == 'n';
    }
    return false;
}

bool containsLogin(const std::string& message)
{
    return message.find("登录") != std::string::npos;
}

} // namespace

std::shared_ptr<DataCenter> DataCenter::postURL(
    const std::string& url, std::optional<std::string> postData, std::weak_ptr<DataCenterDelegate> delegate)
{
    auto center = std::make_shared<DataCenter>();
    center->delegate_ = std::move(delegate);
    center->start(url, std::move(postData));
    return center;
}

std::shared_ptr<DataCenter> DataCenter::parserData(const std::string& data)
{
    auto center = std::make_shared<DataCenter>();
    parseReply(data, *center->result_);
    center->onFinished();
    return center;
}

DataCenter::DataCenter()
    : result_(DataResult::create())
{
}

DataCenter::~DataCenter()
{
    if (conn_)
        conn_->stopLoading();
}

void DataCenter::start(const std::string& url, std::optional<std::string> postData)
{
    NSObjectORV::objRetain(shared_from_this());
    retained_ = true;
    auto me = os::weakSelf(this);
    conn_ = DataHttpConnection::PostUrl(url, std::move(postData), me);
}

void DataCenter::stopLoading()
{
    os::checkMainThread("DataCenter");
    delegate_.reset();
    if (conn_) {
        conn_->stopLoading();
        conn_.reset();
    }
    self_load_finished_ = true;
    releaseSelf();
}

void DataCenter::releaseSelf()
{
    if (!retained_)
        return;
    retained_ = false;
    // Released at the end of this run-loop turn, so the caller may still use it.
    NSObjectORV::objAutoRelease(this);
}

void DataCenter::onError(DataHttpConnection&, const HttpError& error)
{
    result_->setHasError(true);
    result_->setLocalError(true);
    result_->setMessage(NetErrorText::forError(error));
    onFinished();
}

void DataCenter::onReceived(DataHttpConnection&, const std::string& data)
{
    parseReply(data, *result_);
    onFinished();
}

void DataCenter::parseReply(const std::string& data, DataResult& result)
{
    auto document = DataJson::read(data, DataJson::spareOf(data));
    if (result.appendDocument(document.get()))
        return;
    result.setHasError(true);
    result.setLocalError(true);
    if (document)
        result.setMessage(LibStrings::get_common_text_data_format_error());
    else if (!beginsLikeJson(data))
        result.setMessage(kNotJsonText);
    else
        result.setMessage(LibStrings::get_common_text_data_parser_error());
}

bool DataCenter::isReloginReply(const DataResult& result)
{
    return result.statusCode() == -2 && containsLogin(result.message());
}

void DataCenter::onFinished()
{
    os::checkMainThread("DataCenter");
    if (self_load_finished_)
        return;
    self_load_finished_ = true;
    bool fromNetwork = conn_ != nullptr;
    if (conn_) {
        conn_->stopLoading();
        conn_.reset();
    }
    releaseSelf();

    if (result_->hasError() && !os::Environment::current().reachability().isReachable())
        result_->setMessage(LibStrings::get_common_text_network_offline());
    if (fromNetwork)
        fetchPushMessageFromResult();
    if (isReloginReply(*result_)) {
        auto delegate = delegate_.lock();
        delegate_.reset();
        os::Environment::current().notificationCenter().post(kPleaseRelogin);
        if (delegate)
            delegate->onReloginSignal(*this);
        return;
    }
    auto delegate = delegate_.lock();
    delegate_.reset();
    if (delegate)
        delegate->onReceived(*this, result_);
}

void DataCenter::fetchPushMessageFromResult()
{
    const auto& detail = result_->detailinfo();
    auto message = detail->getDataItem("push_msg");
    if (!message || !message->hasKey("flag") || !message->hasKey("content"))
        return;
    std::string flag = NSStringMisc::trim(message->getString("flag"));
    if (flag.size() <= 33)
        return;
    auto bar = flag.find('|');
    if (bar == std::string::npos || flag.find('|', bar + 1) != std::string::npos)
        return;
    std::string id = flag.substr(0, bar);
    std::string check = flag.substr(bar + 1);
    if (check.size() != 32 || strcasecmp(check.c_str(), NSStringMisc::md5(id).value_or("").c_str()) != 0)
        return;
    // A valid server message never reaches the page; nothing shows it yet.
    detail->remove("push_msg");
}
