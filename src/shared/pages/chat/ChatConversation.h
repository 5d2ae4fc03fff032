#pragma once

#include "kit/data/model/DataValue.h"

#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class DataSilentLoader;

namespace os {
class Timer;
}

// What a conversation tells the page that shows it.
class ChatConversationView {
public:
    virtual ~ChatConversationView() = default;
    // A request that holds the list went out (a poll, a send or a history page).
    virtual void conversationWillLoad() = 0;
    // An answer of `kind` arrived; `fresh` holds its messages not held before.
    virtual void conversationAnswered(
        const DataResultPtr& result, std::int32_t kind, const std::vector<DataItemPtr>& fresh)
        = 0;
    // A history page failed: the list stays as it is.
    virtual void conversationHistoryFailed(const std::string& message) = 0;
    // Messages wait in line or are out now.
    virtual void conversationSending() = 0;
    // A send was answered; on failure `text` is what the user had typed.
    virtual void conversationSendAnswered(const DataResultPtr& result, const std::string& text) = 0;
    // The session ended under a send: `text` is what did not go out, typed
    // back for the user to send once they have signed in again.
    virtual void conversationSessionEnded(const std::string& text) { }
};

// One chat's conversation with the service: the line of messages the user
// sent, the one-request slot they share with the poll, the retries, the poll
// inside the free-time windows, the cursors and the ids already held. It
// outlives the page that shows it: a message sent just before the page closes
// still goes out, and the next page of the chat finds the same conversation
// while it has sends owed. The texts not yet taken by the service are kept in
// the core store, so a closed window or a restart offers them again.
//
// Main thread only, like every page.
class ChatConversation : public std::enable_shared_from_this<ChatConversation> {
public:
    // What the request in progress is.
    enum : std::int32_t { kMessageSend = 0, kMessageNew = 1, kMessageHistory = 2 };
    static constexpr double kPollSeconds = 3.0;
    static constexpr double kFetchRetrySeconds = 0.2;
    static constexpr double kSendRetrySeconds = 0.1;
    static constexpr std::int32_t kPictureUploadType = 4;
    // Posted when a send was taken by the service (the messages tab hears it).
    static constexpr const char* kSentNotify = "MessageChatViewControllerNotify";
    // The core store's type of the kept texts, one key per user and chat.
    static constexpr const char* kStoreType = "CHAT_OUTBOX";

    // The signed-in user's conversation of the chat: the live one when there
    // is one, else a new one.
    static std::shared_ptr<ChatConversation> forChat(const std::string& chatId, bool privateChat);

    ChatConversation(std::string chatId, bool privateChat);
    ~ChatConversation();
    ChatConversation(const ChatConversation&) = delete;
    ChatConversation& operator=(const ChatConversation&) = delete;

    // A page shows the conversation from now on: what it showed before is
    // forgotten (ids, cursors, history requests), the line of sends stays.
    void attach(std::weak_ptr<ChatConversationView> view);
    // The page closed: no poll, no fetch, no merge; the sends owed still go
    // out. `draft` is what its bar still held, kept to be offered again.
    void detach(const std::string& draft);
    bool attached() const { return !view_.expired(); }

    // --- Requests. The flag says whether to give up when the slot is busy;
    // answers whether a request went out.
    bool fetchNewMessage(bool giveUpWhenBusy);
    bool fetchHistoryMessage(bool giveUpWhenBusy);
    // News the service pushed: fetched now, or as soon as the request in the
    // slot has answered, so news that meets a send is not left unfetched.
    void fetchNewMessageWhenFree();
    // Forgets the ids, cursors and history requests (a filter change).
    void reset();
    void setupRefreshTimer();
    void refreshMessage();

    // Puts a message at the end of the line and starts the line: a text
    // message (its `text`), or a voice or video message (its "contentUrl").
    void send(const DataItemPtr& item, const std::string& text);
    // A picture: its place in line is taken now, the messages sent after it
    // wait for its upload.
    void sendPicture(const DataBytes& bytes, const std::string& text);
    // The kept texts not sent (a failed send, a line left in the bar, what
    // was owed when the app last closed), to be offered again; they stay kept
    // until the user sends or leaves the chat.
    std::string offeredText() const;

    // --- Filters and the chat's identity
    const std::string& chatId() const { return chatId_; }
    bool isPrivateChat() const { return privateChat_; }
    // The service named the pair's group: the chat is that group from now on.
    void becomeGroup(const std::string& groupId);
    bool onlySeeTeacher() const { return onlySeeTeacher_; }
    void setOnlySeeTeacher(bool on) { onlySeeTeacher_ = on; }
    const std::string& onlySeeUserId() const { return onlySeeUserId_; }
    void setOnlySeeUserId(const std::string& userId) { onlySeeUserId_ = userId; }

    // --- State
    const std::string& msgFirstId() const { return msgFirstId_; }
    const std::string& msgLastId() const { return msgLastId_; }
    std::int32_t messageType() const { return messageType_; }
    std::int32_t flag() const { return flag_; }
    bool slotBusy() const { return slotRequest_ != 0; }
    // A page of history is on its way.
    bool loadingHistory() const { return !historyLoaders_.empty(); }
    bool isPolling() const { return refreshTimer_ != nullptr; }
    // Messages handed over and not answered yet (uploads included).
    int sendsOwed() const { return sendsOwed_; }

    // Numeric order of message ids ("9" before "10"); texts that are not
    // numbers compare as equal.
    static bool idBefore(const std::string& a, const std::string& b);

private:
    // A message in line: the text typed when it was sent; `item` is null
    // while its picture uploads.
    struct OutgoingMessage {
        std::uint64_t id = 0;
        DataItemPtr item;
        std::string text;
    };

    std::uint64_t enqueue(const DataItemPtr& item, const std::string& text);
    // Starts the first message in line when the slot is free, else tries again
    // after kSendRetrySeconds; messages go out one at a time, in the order sent.
    void trySend();
    void startSend(const OutgoingMessage& message);
    void onSendAnswer(const DataResultPtr& result, const std::string& text);
    void onUploaded(std::uint64_t id, const DataResultPtr& result);
    // A send that will get no answer (the session ended under it): its text
    // is kept and offered again.
    void onSessionEnded();
    void sendSettled();
    void retrySendLater(double seconds);
    void retryLater(double seconds, std::function<void(ChatConversation&)> task);
    void cancelRetries();
    void giveUpHistory();
    void clearSlot(std::uint64_t request);
    // The answer's messages not held yet (each id is remembered as held), and
    // the cursors moved by it.
    std::vector<DataItemPtr> takeAnswer(const DataResultPtr& result, std::int32_t kind);
    // The kept texts: the line's texts, then the ones offered again.
    void keep();
    void readKept();
    std::string storeKey() const;
    // While sends are owed the run loop holds the conversation, bounded by
    // the time-out of a send and the upload before it.
    void holdWhileSending();

    std::string chatId_;
    std::string userId_;
    bool privateChat_ = false;
    bool onlySeeTeacher_ = false;
    std::string onlySeeUserId_;
    std::weak_ptr<ChatConversationView> view_;

    std::string msgFirstId_;
    std::string msgLastId_;
    std::int32_t messageType_ = kMessageHistory;
    std::int32_t flag_ = 0;
    std::unordered_set<std::string> messageIds_;

    // The in-flight slot: the new-message or send request out now (0: none).
    std::uint64_t slotRequest_ = 0;
    bool slotHoldsSend_ = false;
    // Pushed news met a busy slot: fetched once the slot is free.
    bool newMessageOwed_ = false;
    std::string slotText_;
    std::shared_ptr<DataSilentLoader> dataLoader_;
    std::uint64_t nextRequest_ = 0;
    // History never holds the slot; requests given up move the generation on,
    // so an answer of an older generation is dropped.
    std::uint64_t historyGeneration_ = 0;
    std::vector<std::shared_ptr<DataSilentLoader>> historyLoaders_;
    std::shared_ptr<os::Timer> refreshTimer_;
    std::vector<os::RunLoop::TaskId> retries_;

    std::deque<OutgoingMessage> outbox_;
    std::uint64_t nextOutgoing_ = 0;
    os::RunLoop::TaskId sendRetry_ = 0;
    int sendsOwed_ = 0;
    std::vector<std::string> offered_;
    os::RunLoop::TaskId keptUntil_ = 0;
    os::NotificationCenter::Token reloginToken_;
};
