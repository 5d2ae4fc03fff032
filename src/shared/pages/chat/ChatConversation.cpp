#include "ChatConversation.h"

#include "kit/constant/AppGlobals.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/db/DataDbType.h"
#include "kit/net/DataCenter.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/net/MultiPartRequest.h"
#include "shared/api/ApiSns.h"
#include "shared/api/ApiUpload.h"
#include "shared/util/Setting.h"
#include "shared/util/UserInfo.h"

#include "platform/os/Environment.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

bool isMessageId(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

ApiText keyUnlessEmpty(const std::string& text)
{
    return text.empty() ? ApiText() : ApiText(text);
}

// The live conversations of the environment, by user and chat.
struct Conversations {
    std::map<std::string, std::weak_ptr<ChatConversation>> live;
};

std::shared_ptr<DataDbType> keptStore()
{
    return DataDbType::coreType(ChatConversation::kStoreType);
}

} // namespace

std::shared_ptr<ChatConversation> ChatConversation::forChat(const std::string& chatId, bool privateChat)
{
    auto& live = os::Environment::current().singleton<Conversations>()->live;
    std::erase_if(live, [](const auto& entry) { return entry.second.expired(); });
    const std::string key = UserInfo::userId() + "/" + chatId;
    if (auto found = live[key].lock())
        return found;
    auto made = std::make_shared<ChatConversation>(chatId, privateChat);
    live[key] = made;
    return made;
}

ChatConversation::ChatConversation(std::string chatId, bool privateChat)
    : chatId_(std::move(chatId))
    , userId_(UserInfo::userId())
    , privateChat_(privateChat)
{
    readKept();
    // A relogin reply answers nothing: the send out then is kept and offered
    // again once the user is back.
    reloginToken_ = os::Environment::current().notificationCenter().addObserver(
        DataCenter::kPleaseRelogin, nullptr, [this](const os::Notification&) { onSessionEnded(); });
}

ChatConversation::~ChatConversation()
{
    if (refreshTimer_)
        refreshTimer_->invalidate();
    if (!os::Environment::exists())
        return;
    auto& loop = os::Environment::current().runLoop();
    for (auto id : retries_)
        loop.cancel(id);
    if (sendRetry_)
        loop.cancel(sendRetry_);
}

bool ChatConversation::idBefore(const std::string& a, const std::string& b)
{
    if (!isMessageId(a) || !isMessageId(b))
        return false;
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// --- Pages

void ChatConversation::attach(std::weak_ptr<ChatConversationView> view)
{
    view_ = std::move(view);
    reset();
    flag_ = 0;
    messageType_ = kMessageHistory;
    setupRefreshTimer();
}

void ChatConversation::detach(const std::string& draft)
{
    view_.reset();
    if (refreshTimer_) {
        refreshTimer_->invalidate();
        refreshTimer_.reset();
    }
    cancelRetries();
    giveUpHistory();
    // A poll out now is given up; a send out now still goes.
    if (!slotHoldsSend_ && slotRequest_) {
        slotRequest_ = 0;
        if (dataLoader_) {
            dataLoader_->stopLoading();
            dataLoader_.reset();
        }
    }
    // The bar held the texts offered before (perhaps edited since).
    offered_.clear();
    if (!draft.empty())
        offered_.push_back(draft);
    keep();
}

void ChatConversation::becomeGroup(const std::string& groupId)
{
    chatId_ = groupId;
    privateChat_ = false;
}

// --- The slot, retries and polling

void ChatConversation::retryLater(double seconds, std::function<void(ChatConversation&)> task)
{
    if (!attached())
        return;
    auto& loop = os::Environment::current().runLoop();
    auto id = std::make_shared<os::RunLoop::TaskId>(0);
    *id = loop.schedule(seconds, os::bindWeak(this, [id, task = std::move(task)](ChatConversation& self) {
        std::erase(self.retries_, *id);
        task(self);
    }));
    retries_.push_back(*id);
}

void ChatConversation::retrySendLater(double seconds)
{
    if (sendRetry_)
        return;
    sendRetry_ = os::Environment::current().runLoop().schedule(seconds, os::bindWeak(this, [](ChatConversation& self) {
        self.sendRetry_ = 0;
        self.trySend();
    }));
}

void ChatConversation::cancelRetries()
{
    auto& loop = os::Environment::current().runLoop();
    for (auto id : retries_)
        loop.cancel(id);
    retries_.clear();
}

void ChatConversation::giveUpHistory()
{
    ++historyGeneration_;
    for (const auto& loader : historyLoaders_) {
        if (loader)
            loader->stopLoading();
    }
    historyLoaders_.clear();
}

void ChatConversation::reset()
{
    msgFirstId_.clear();
    msgLastId_.clear();
    messageIds_.clear();
    giveUpHistory();
}

void ChatConversation::clearSlot(std::uint64_t request)
{
    if (slotRequest_ != request)
        return;
    slotRequest_ = 0;
    slotHoldsSend_ = false;
    slotText_.clear();
    dataLoader_.reset();
    if (newMessageOwed_) {
        newMessageOwed_ = false;
        // After the answer now being handled, which may queue the next send first.
        retryLater(0, [](ChatConversation& self) { self.fetchNewMessageWhenFree(); });
    }
}

void ChatConversation::fetchNewMessageWhenFree()
{
    if (!fetchNewMessage(true) && slotRequest_ && attached())
        newMessageOwed_ = true;
}

void ChatConversation::setupRefreshTimer()
{
    if (refreshTimer_) {
        refreshTimer_->invalidate();
        refreshTimer_.reset();
    }
    if (!attached() || !UserInfo::isProviderApp())
        return;
    refreshTimer_ = os::Timer::scheduledTimer(os::Environment::current().runLoop(), kPollSeconds, false,
        os::bindWeak(this, [](ChatConversation& self, os::Timer&) { self.refreshMessage(); }));
}

void ChatConversation::refreshMessage()
{
    refreshTimer_.reset();
    // Only a tick outside the free time arms the next one; otherwise the
    // new-message answer does, so a tick that finds the slot busy ends the
    // polling until a later new-message answer arrives.
    if (!Setting::isFreeTime()) {
        setupRefreshTimer();
        return;
    }
    fetchNewMessage(true);
}

bool ChatConversation::fetchNewMessage(bool giveUpWhenBusy)
{
    auto view = view_.lock();
    if (!view)
        return false;
    if (slotRequest_) {
        if (!giveUpWhenBusy)
            retryLater(kFetchRetrySeconds, [](ChatConversation& self) { self.fetchNewMessage(false); });
        return false;
    }
    messageType_ = kMessageNew;
    view->conversationWillLoad();
    std::uint64_t request = slotRequest_ = ++nextRequest_;
    auto merge = os::bindWeak(
        this, [request](ChatConversation& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
            if (!self.attached() || self.slotRequest_ != request)
                return;
            self.clearSlot(request);
            self.setupRefreshTimer();
            auto fresh = self.takeAnswer(result, kMessageNew);
            if (auto view = self.view_.lock())
                view->conversationAnswered(result, kMessageNew, fresh);
        });
    if (privateChat_) {
        // Until the service names the pair's group there is no group to ask
        // for newer messages: the history's newest page (no cursor) brings
        // what arrived since, where the page before the oldest one held would
        // only walk back through older messages on every tick. Being a
        // new-message fetch, it holds the slot and its answer re-arms the
        // poll, so a private chat keeps receiving until the pair is named.
        dataLoader_
            = ApiSns::getMsgList(chatId_, ApiText(), false, onlySeeTeacher_, keyUnlessEmpty(onlySeeUserId_), merge);
        return true;
    }
    dataLoader_ = ApiSns::getNewMsg(
        chatId_, keyUnlessEmpty(msgLastId_), onlySeeTeacher_, keyUnlessEmpty(onlySeeUserId_), merge);
    return true;
}

bool ChatConversation::fetchHistoryMessage(bool giveUpWhenBusy)
{
    auto view = view_.lock();
    if (!view)
        return false;
    if (slotRequest_) {
        if (!giveUpWhenBusy)
            retryLater(kFetchRetrySeconds, [](ChatConversation& self) { self.fetchHistoryMessage(false); });
        return false;
    }
    messageType_ = kMessageHistory;
    view->conversationWillLoad();
    const std::uint64_t generation = historyGeneration_;
    historyLoaders_.push_back(ApiSns::getMsgList(chatId_, keyUnlessEmpty(msgFirstId_), !privateChat_, onlySeeTeacher_,
        keyUnlessEmpty(onlySeeUserId_),
        os::bindWeak(
            this, [generation](ChatConversation& self, const DataSilentLoaderPtr& loader, const DataResultPtr& result) {
                // An answer to a request given up (a filter change, the page closed) is dropped.
                if (!self.attached() || self.historyGeneration_ != generation)
                    return;
                std::erase(self.historyLoaders_, loader);
                auto view = self.view_.lock();
                // A failed page changes nothing: the list stays loading until
                // the next answer is merged.
                if (!result || result->hasError()) {
                    view->conversationHistoryFailed(result ? result->message() : std::string());
                    return;
                }
                self.flag_ = result->detailinfo() ? result->detailinfo()->getInt("flag") : 0;
                auto fresh = self.takeAnswer(result, kMessageHistory);
                view->conversationAnswered(result, kMessageHistory, fresh);
            })));
    return true;
}

std::vector<DataItemPtr> ChatConversation::takeAnswer(const DataResultPtr& result, std::int32_t kind)
{
    std::vector<DataItemPtr> fresh;
    auto incoming = result ? result->items() : nullptr;
    if (incoming) {
        fresh.reserve(incoming->size());
        for (std::size_t i = 0; i < incoming->size(); ++i) {
            auto message = incoming->getItem(i);
            if (!message)
                continue;
            std::string id = message->getString("id");
            if (!id.empty() && !messageIds_.insert(id).second)
                continue;
            fresh.push_back(message);
        }
    }
    if (!result || result->hasError())
        return fresh;
    auto detail = result->detailinfo();
    std::string lastId = detail ? detail->getString("lastId") : std::string();
    // The new-message cursor only moves forward: an older page of history
    // must not send the next poll back over messages held.
    if (!lastId.empty() && (msgLastId_.empty() || !idBefore(lastId, msgLastId_)))
        msgLastId_ = lastId;
    if (kind == kMessageHistory) {
        std::string firstId = detail ? detail->getString("firstId") : std::string();
        if (!firstId.empty())
            msgFirstId_ = firstId;
    }
    return fresh;
}

// --- Sending

std::uint64_t ChatConversation::enqueue(const DataItemPtr& item, const std::string& text)
{
    ++sendsOwed_;
    outbox_.push_back({ ++nextOutgoing_, item, text });
    // What the user acted on from the bar is no longer offered.
    offered_.clear();
    keep();
    holdWhileSending();
    return outbox_.back().id;
}

void ChatConversation::send(const DataItemPtr& item, const std::string& text)
{
    if (!item)
        return;
    enqueue(item, text);
    trySend();
}

void ChatConversation::sendPicture(const DataBytes& bytes, const std::string& text)
{
    const std::uint64_t id = enqueue(nullptr, text);
    if (auto view = view_.lock())
        view->conversationSending();
    ApiUpload::getImageUrl(kPictureUploadType, bytes,
        os::bindWeak(this, [id](ChatConversation& self, const MultiPartRequestPtr&, const DataResultPtr& result) {
            self.onUploaded(id, result);
        }));
}

void ChatConversation::onUploaded(std::uint64_t id, const DataResultPtr& result)
{
    auto at = std::find_if(
        outbox_.begin(), outbox_.end(), [id](const OutgoingMessage& message) { return message.id == id; });
    if (at == outbox_.end())
        return;
    if (!result || result->hasError()) {
        const std::string text = at->text;
        outbox_.erase(at);
        if (!text.empty())
            offered_.push_back(text);
        if (auto view = view_.lock())
            view->conversationSendAnswered(result, text);
        keep();
        sendSettled();
        trySend();
        return;
    }
    auto send = DataItem::create();
    send->setString(result->detailinfo() ? result->detailinfo()->getString("imgUrl") : "", "imgurls");
    at->item = send;
    trySend();
}

// A message the user has sent goes out even when the page closes while it
// waits for the slot: only its answer is no longer merged.
void ChatConversation::trySend()
{
    if (outbox_.empty())
        return;
    if (auto view = view_.lock())
        view->conversationSending();
    // A picture still uploading holds back the messages sent after it.
    if (!outbox_.front().item)
        return;
    if (slotRequest_) {
        retrySendLater(kSendRetrySeconds);
        return;
    }
    OutgoingMessage message = std::move(outbox_.front());
    outbox_.pop_front();
    startSend(message);
}

void ChatConversation::startSend(const OutgoingMessage& message)
{
    messageType_ = kMessageSend;
    if (auto view = view_.lock())
        view->conversationWillLoad();
    const DataItemPtr& item = message.item;
    ApiText content;
    ApiText imgUrls;
    ApiText seconds;
    std::int32_t contentType = 1;
    std::string contentUrl = item->getString("contentUrl");
    if (!contentUrl.empty()) {
        content = contentUrl;
        contentType = item->getInt("contentType");
        seconds = item->getString("seconds");
    } else {
        content = message.text;
        imgUrls = keyUnlessEmpty(item->getString("imgurls"));
    }
    std::uint64_t request = slotRequest_ = ++nextRequest_;
    slotHoldsSend_ = true;
    slotText_ = contentUrl.empty() ? message.text : std::string();
    dataLoader_ = ApiSns::sendMsg(chatId_, keyUnlessEmpty(msgLastId_), onlySeeTeacher_, keyUnlessEmpty(onlySeeUserId_),
        content, imgUrls, contentType, seconds,
        os::bindWeak(this,
            [request, text = message.text](
                ChatConversation& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
                if (self.slotRequest_ != request)
                    return;
                self.clearSlot(request);
                self.onSendAnswer(result, text);
                self.keep();
                self.sendSettled();
                self.trySend();
            }));
}

void ChatConversation::onSendAnswer(const DataResultPtr& result, const std::string& text)
{
    const bool failed = !result || result->hasError();
    std::vector<DataItemPtr> fresh;
    if (!failed && attached())
        fresh = takeAnswer(result, kMessageSend);
    // A failed text is typed back into the bar and kept until the user
    // sends again or leaves the chat.
    if (failed && !text.empty())
        offered_.push_back(text);
    if (auto view = view_.lock()) {
        view->conversationSendAnswered(result, text);
        if (!failed)
            view->conversationAnswered(result, kMessageSend, fresh);
    }
    // The messages tab hears of every send the service took, shown or not.
    if (!failed)
        os::Environment::current().notificationCenter().post(kSentNotify);
}

void ChatConversation::onSessionEnded()
{
    if (!slotHoldsSend_ || !slotRequest_)
        return;
    // The loader ends without an answer: the slot is freed here, and the
    // line waits for the user to be back (its texts stay kept).
    const std::string text = slotText_;
    clearSlot(slotRequest_);
    const std::size_t before = offered_.size();
    if (!text.empty())
        offered_.push_back(text);
    for (const auto& message : outbox_) {
        if (!message.text.empty())
            offered_.push_back(message.text);
    }
    sendsOwed_ = std::max(0, sendsOwed_ - int(outbox_.size()));
    outbox_.clear();
    keep();
    sendSettled();
    // A page still open (it stays under the login page) gets the lines back
    // in its bar.
    std::string returned;
    for (std::size_t i = before; i < offered_.size(); ++i)
        returned += (returned.empty() ? "" : "\n") + offered_[i];
    if (auto view = view_.lock(); view && !returned.empty())
        view->conversationSessionEnded(returned);
}

void ChatConversation::sendSettled()
{
    if (sendsOwed_ > 0)
        --sendsOwed_;
    if (sendsOwed_ == 0 && keptUntil_) {
        // Callers run inside a callback that holds the conversation, so it may go now.
        os::Environment::current().runLoop().cancel(keptUntil_);
        keptUntil_ = 0;
    }
}

void ChatConversation::holdWhileSending()
{
    auto& loop = os::Environment::current().runLoop();
    if (keptUntil_)
        loop.cancel(keptUntil_);
    // The run loop holds the conversation for the time-out of a send and of
    // the upload before it, with room to spare.
    const double seconds = 3.0 * APP_CONNECT_TIMEOUT_SECONDS();
    keptUntil_ = loop.schedule(seconds, [self = shared_from_this()] { self->keptUntil_ = 0; });
}

std::string ChatConversation::offeredText() const
{
    std::string joined;
    for (const auto& text : offered_) {
        if (text.empty())
            continue;
        joined += (joined.empty() ? "" : "\n") + text;
    }
    return joined;
}

// --- The kept texts

std::string ChatConversation::storeKey() const
{
    return userId_ + "/" + chatId_;
}

void ChatConversation::keep()
{
    if (userId_.empty())
        return;
    auto texts = DataItemArray::create();
    for (const auto& message : outbox_) {
        if (!message.text.empty())
            texts->addObject(message.text);
    }
    if (slotHoldsSend_ && !slotText_.empty())
        texts->addObject(slotText_);
    for (const auto& text : offered_)
        texts->addObject(text);
    if (texts->size() == 0) {
        keptStore()->removeAllByKey(storeKey());
        return;
    }
    keptStore()->setDataItemArray(texts, storeKey());
}

void ChatConversation::readKept()
{
    if (userId_.empty())
        return;
    // What was owed or offered when the app last closed is offered again,
    // never sent by itself: the service may have taken it already.
    auto texts = keptStore()->getDataItemArray(storeKey());
    if (!texts)
        return;
    for (std::size_t i = 0; i < texts->size(); ++i) {
        std::string text = texts->getString(i);
        if (!text.empty())
            offered_.push_back(std::move(text));
    }
}
