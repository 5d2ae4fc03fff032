#pragma once

#include "ChatListViewDelegate.h"
#include "chatdetail/ChatDetailCellDelegate.h"
#include "chatinput/AutoHeightInputViewDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "platform/os/RunLoop.h"
#include "shared/view/ArrowTitleViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class ArrowTitleView;
class AutoHeightInputView;
class ChatListView;
class DataSilentLoader;
class SectionData;

namespace os {
class Timer;
}

// The conversation screen of every kind of chat (private, family group,
// ad-hoc group, class or course group, and a group chat inside a class
// group): older messages page in as the reader scrolls up, newer ones are
// fetched on a timer inside the user's free time, and text, picture, voice
// and short-video messages are sent from the bar below. Messages merge by
// id, so none is shown twice. At most one new-message or send request is in
// flight; the others wait for it on a short timer.
class MessageChatViewController : public BaseViewController,
                                  public ListViewDelegate,
                                  public ChatListViewDelegate,
                                  public AutoHeightInputViewDelegate,
                                  public ArrowTitleViewDelegate,
                                  public ChatDetailCellDelegate {
public:
    static constexpr const char* kNotify = "MessageChatViewControllerNotify";
    static constexpr const char* kEmptyText = "可以开始聊天啦";
    // Sending codes ("contentType"); the message kinds ("type") come from
    // ChatDetailCellDelegate.
    enum : std::int32_t { kContentTypeText = 1, kContentTypeVideo = 3, kContentTypeVoice = 4 };
    // What the request in progress is.
    enum : std::int32_t { kMessageSend = 0, kMessageNew = 1, kMessageHistory = 2 };

    static constexpr double kPollSeconds = 3.0;
    static constexpr double kFetchRetrySeconds = 0.2;
    static constexpr double kSendRetrySeconds = 0.1;
    static constexpr double kHistoryFillDelay = 0.1;
    static constexpr std::int32_t kPictureUploadType = 4;

    // --- Openers: each pushes the page from `from`.
    // Nothing (and the tip "不能跟自己聊天") for the user's own id.
    static std::shared_ptr<MessageChatViewController> openPrivateChat(
        const std::shared_ptr<ui::ViewController>& from, const std::string& userId, const std::string& userName);
    static std::shared_ptr<MessageChatViewController> openFamilyChat(
        const std::shared_ptr<ui::ViewController>& from, const std::string& groupId);
    static std::shared_ptr<MessageChatViewController> openGroupChat(
        const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName);
    static std::shared_ptr<MessageChatViewController> openClassGroupChat(
        const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName);
    static std::shared_ptr<MessageChatViewController> openChatInClassGroup(
        const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName);

    ~MessageChatViewController() override;

    // --- Requests. The flag says whether to give up when the slot is busy;
    // answers whether a request went out.
    bool fetchNewMessage(bool giveUpWhenBusy);
    bool fetchHistoryMessage(bool giveUpWhenBusy);
    void sendMsg(const DataItemPtr& item);
    // Merges an answer of the kind in `messageType`.
    void handleMsgResult(const DataResultPtr& result, std::int32_t messageType);
    void setupRefreshTimer();
    void refreshMessage();
    void resetChatMsgListApiParams();
    void setupNavigationRightButton();
    void toggleSeeAllMessage();
    void hiddenBottomKeyBoard() override;
    void adjustInputViewAndListView();
    void markListDataRequireRefresh(const os::Notification& notification);
    void closeViewController(bool animated = true) override;

    const std::string& onlySeeUserId() const override { return onlySeeUserId_; }
    void setOnlySeeUserId(const std::string& userId) override;
    // The page title, the title view's text and the bar's group name together.
    void setTitle(const std::string& title);

    // ChatListViewDelegate
    void loadHistoryDataForChatListView(ChatListView& listView) override;
    // ListViewDelegate: the page loads its section itself.
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    // AutoHeightInputViewDelegate
    void autoHeightInputView(AutoHeightInputView& view, const DataItemPtr& item) override;
    void autoHeightInputViewOnKeyboardHeight(AutoHeightInputView& view, double height) override;
    void autoHeightInputViewOnHeight(AutoHeightInputView& view, double height) override;
    // ArrowTitleViewDelegate: the group settings page.
    void arrowTitleView(ArrowTitleView& view) override;

    // --- State
    const std::string& chatId() const { return chatId_; }
    const std::string& chatName() const { return chatName_; }
    bool isPrivateChat() const { return isPrivateChat_; }
    bool isFamilyChat() const { return isFamilyChat_; }
    bool isClassChat() const { return isClassChat_; }
    bool isGroupChat() const { return isGroupChat_; }
    bool isClassGroup() const { return isClassGroup_; }
    bool isChatTypeGroup() const { return !isPrivateChat_; }
    bool onlySeeTeacher() const { return onlySeeTeacher_; }
    const std::string& msgFirstId() const { return msgFirstId_; }
    const std::string& msgLastId() const { return msgLastId_; }
    std::int32_t messageType() const { return messageType_; }
    std::int32_t flag() const { return flag_; }
    bool slotBusy() const { return slotRequest_ != 0; }
    bool isPolling() const { return refreshTimer_ != nullptr; }

    const std::shared_ptr<ChatListView>& listView() const { return listView_; }
    const std::shared_ptr<SectionData>& section() const { return section_; }
    const std::shared_ptr<AutoHeightInputView>& inputView() const { return inputView_; }
    const std::shared_ptr<ArrowTitleView>& titleView() const { return titleView_; }
    const std::shared_ptr<ui::View>& laceBand() const { return laceBand_; }

    // Numeric order of message ids ("9" before "10"); texts that are not
    // numbers compare as equal.
    static bool idBefore(const std::string& a, const std::string& b);

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    static std::shared_ptr<MessageChatViewController> open(const std::shared_ptr<ui::ViewController>& from,
        const std::string& chatId, const std::string& chatName, void (*kind)(MessageChatViewController&));
    // A message handed over, waiting in line to go out: its text is the one
    // typed when it was sent; `item` is null while its picture uploads.
    struct OutgoingMessage {
        std::uint64_t id = 0;
        DataItemPtr item;
        std::string text;
    };
    // Puts a message at the end of the line, its text taken from the bar now
    // (the bar is emptied of it, so the next message can be typed at once).
    std::uint64_t enqueueSend(const DataItemPtr& item);
    // Starts the first message in line when the slot is free, else tries again
    // after kSendRetrySeconds; messages go out one at a time, in the order sent.
    void trySend();
    void startSend(const OutgoingMessage& message);
    void onSendAnswer(const DataResultPtr& result, const std::string& text);
    // A text that did not go out is typed back into the bar, ahead of what
    // was typed since.
    void restoreText(const std::string& text);
    // One send fewer owed: the page closed with it owed is let go after the last.
    void sendSettled();
    // A closed page with sends owed holds itself through the run loop for
    // as long as a send can take, so even a lost answer lets it go.
    void holdWhileSending();
    // Re-runs `task` on this page after `seconds` unless the page closes first.
    void retryLater(double seconds, std::function<void(MessageChatViewController&)> task);
    // Re-runs the line of sends after `seconds`; it holds the page and
    // outlives closing.
    void retrySendLater(double seconds);
    void cancelRetries();
    // The answer's messages not held yet (each id is remembered as held).
    std::vector<DataItemPtr> freshMessages(const DataResultPtr& result);
    // Puts newer messages after the others without touching them; answers where they went, or nullopt (nothing changed)
    // when the list is not in the shape every merge leaves or the messages are out of order.
    std::optional<std::size_t> appendInPlace(const std::vector<DataItemPtr>& fresh);
    void insertMessages(const std::vector<DataItemPtr>& fresh, bool atFront);
    void setSectionLoading(bool loading);
    void setRightButtonEnabled(bool enabled);
    void clearSlot(std::uint64_t request);

    std::string chatId_;
    std::string chatName_;
    bool isPrivateChat_ = false;
    bool isFamilyChat_ = false;
    bool isClassChat_ = false;
    bool isGroupChat_ = false;
    bool isClassGroup_ = false;
    bool onlySeeTeacher_ = false;
    std::string onlySeeUserId_;
    std::string msgFirstId_;
    std::string msgLastId_;
    std::int32_t messageType_ = kMessageHistory;
    std::int32_t flag_ = 0;
    bool closed_ = false;

    // The in-flight slot: the new-message or send request out now (0: none).
    std::uint64_t slotRequest_ = 0;
    std::shared_ptr<DataSilentLoader> dataLoader_;
    // The history requests out now; history never holds the slot. Requests
    // given up (a reset, closing) are stopped and the generation moves on,
    // so an answer of an older generation is dropped.
    std::uint64_t historyGeneration_ = 0;
    std::vector<std::shared_ptr<DataSilentLoader>> historyLoaders_;
    void giveUpHistory();
    std::uint64_t nextRequest_ = 0;
    std::shared_ptr<os::Timer> refreshTimer_;
    std::recursive_mutex locker_;
    std::unordered_set<std::string> messageIds_;
    std::vector<os::RunLoop::TaskId> retries_;
    std::deque<OutgoingMessage> outbox_;
    std::uint64_t nextOutgoing_ = 0;
    os::RunLoop::TaskId sendRetry_ = 0;
    // Messages handed over by the bar and not answered yet (picture uploads
    // included), and whether the slot holds a send; a page closed while one
    // is owed holds itself (`keptForSends_`, a run-loop task) until the last
    // is answered.
    int sendsOwed_ = 0;
    bool slotHoldsSend_ = false;
    os::RunLoop::TaskId keptForSends_ = 0;

    std::shared_ptr<ArrowTitleView> titleView_;
    std::shared_ptr<ChatListView> listView_;
    std::shared_ptr<SectionData> section_;
    std::shared_ptr<AutoHeightInputView> inputView_;
    std::shared_ptr<ui::View> laceBand_;
};
