#pragma once

#include "ChatConversation.h"
#include "ChatListViewDelegate.h"
#include "chatdetail/ChatDetailCellDelegate.h"
#include "chatinput/AutoHeightInputViewDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "platform/os/RunLoop.h"
#include "shared/view/ArrowTitleViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ArrowTitleView;
class AutoHeightInputView;
class ChatListView;
class SectionData;

namespace ui {
class ActivityIndicatorView;
}

// The conversation screen of every kind of chat (private, family group,
// ad-hoc group, class or course group, and a group chat inside a class
// group): older messages page in as the reader scrolls up, newer ones are
// fetched on a timer inside the user's free time, and text, picture, voice
// and short-video messages are sent from the bar below. The page shows its
// chat's `ChatConversation`, which owns the requests, the line of sends and
// the poll, and outlives the page; the page merges what it answers into the
// list by id, so none is shown twice.
class MessageChatViewController : public BaseViewController,
                                  public ListViewDelegate,
                                  public ChatListViewDelegate,
                                  public AutoHeightInputViewDelegate,
                                  public ArrowTitleViewDelegate,
                                  public ChatDetailCellDelegate,
                                  public ChatConversationView {
public:
    static constexpr const char* kNotify = ChatConversation::kSentNotify;
    static constexpr const char* kEmptyText = "可以开始聊天啦";
    // Sending codes ("contentType"); the message kinds ("type") come from
    // ChatDetailCellDelegate.
    enum : std::int32_t { kContentTypeText = 1, kContentTypeVideo = 3, kContentTypeVoice = 4 };
    // What the request in progress is.
    enum : std::int32_t {
        kMessageSend = ChatConversation::kMessageSend,
        kMessageNew = ChatConversation::kMessageNew,
        kMessageHistory = ChatConversation::kMessageHistory
    };

    static constexpr double kPollSeconds = ChatConversation::kPollSeconds;
    static constexpr double kFetchRetrySeconds = ChatConversation::kFetchRetrySeconds;
    static constexpr double kSendRetrySeconds = ChatConversation::kSendRetrySeconds;
    static constexpr double kHistoryFillDelay = 0.1;
    // How long an empty list waits before its spinner shows.
    static constexpr double kSpinnerDelay = 0.5;
    static constexpr std::int32_t kPictureUploadType = ChatConversation::kPictureUploadType;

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
    // Merges an answer of the kind in `messageType` (`fresh`: its messages
    // not shown yet).
    void handleMsgResult(const DataResultPtr& result, std::int32_t messageType, const std::vector<DataItemPtr>& fresh);
    void resetChatMsgListApiParams();
    void setupNavigationRightButton();
    void toggleSeeAllMessage();
    void hiddenBottomKeyBoard() override;
    void adjustInputViewAndListView();
    void markListDataRequireRefresh(const os::Notification& notification);
    void closeViewController(bool animated = true) override;

    const std::string& onlySeeUserId() const override { return conversation_->onlySeeUserId(); }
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
    // ChatConversationView
    void conversationWillLoad() override;
    void conversationAnswered(
        const DataResultPtr& result, std::int32_t kind, const std::vector<DataItemPtr>& fresh) override;
    void conversationHistoryFailed(const std::string& message) override;
    void conversationSending() override;
    void conversationSendAnswered(const DataResultPtr& result, const std::string& text) override;
    void conversationSessionEnded(const std::string& text) override;

    // --- State
    const std::string& chatId() const { return chatId_; }
    const std::string& chatName() const { return chatName_; }
    bool isPrivateChat() const { return isPrivateChat_; }
    bool isFamilyChat() const { return isFamilyChat_; }
    bool isClassChat() const { return isClassChat_; }
    bool isGroupChat() const { return isGroupChat_; }
    bool isClassGroup() const { return isClassGroup_; }
    bool isChatTypeGroup() const { return !isPrivateChat_; }
    bool onlySeeTeacher() const { return conversation_->onlySeeTeacher(); }
    const std::string& msgFirstId() const { return conversation_->msgFirstId(); }
    const std::string& msgLastId() const { return conversation_->msgLastId(); }
    std::int32_t messageType() const { return conversation_->messageType(); }
    std::int32_t flag() const { return conversation_->flag(); }
    bool slotBusy() const { return conversation_->slotBusy(); }
    bool isPolling() const { return conversation_->isPolling(); }
    const std::shared_ptr<ChatConversation>& conversation() const { return conversation_; }

    const std::shared_ptr<ChatListView>& listView() const { return listView_; }
    const std::shared_ptr<SectionData>& section() const { return section_; }
    const std::shared_ptr<AutoHeightInputView>& inputView() const { return inputView_; }
    const std::shared_ptr<ArrowTitleView>& titleView() const { return titleView_; }
    const std::shared_ptr<ui::View>& laceBand() const { return laceBand_; }
    // The spinner of an empty list that waits (null until one waited long).
    const std::shared_ptr<ui::ActivityIndicatorView>& spinner() const { return spinner_; }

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
    // The text a message carries: the one typed when it was sent (the bar is
    // emptied of it, so the next message can be typed at once).
    std::string takeTypedText(const DataItemPtr& item);
    // A text that did not go out is typed back into the bar, ahead of what
    // was typed since.
    void restoreText(const std::string& text);
    // Puts newer messages after the others without touching them; answers where they went, or nullopt (nothing changed)
    // when the list is not in the shape every merge leaves or the messages are out of order.
    std::optional<std::size_t> appendInPlace(const std::vector<DataItemPtr>& fresh);
    void insertMessages(const std::vector<DataItemPtr>& fresh, bool atFront);
    void setSectionLoading(bool loading);
    void setRightButtonEnabled(bool enabled);
    void showSpinner(bool shown);

    std::string chatId_;
    std::string chatName_;
    bool isPrivateChat_ = false;
    bool isFamilyChat_ = false;
    bool isClassChat_ = false;
    bool isGroupChat_ = false;
    bool isClassGroup_ = false;
    bool closed_ = false;
    std::shared_ptr<ChatConversation> conversation_;
    // The next older page asked for while the list is shorter than the screen.
    os::RunLoop::TaskId historyFill_ = 0;
    os::RunLoop::TaskId spinnerDue_ = 0;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;

    std::shared_ptr<ArrowTitleView> titleView_;
    std::shared_ptr<ChatListView> listView_;
    std::shared_ptr<SectionData> section_;
    std::shared_ptr<AutoHeightInputView> inputView_;
    std::shared_ptr<ui::View> laceBand_;
};
