#include "MessageChatViewController.h"

#include "chatgroup/ChatGroupHomeViewController.h"

#include "ChatListView.h"
#include "chatdetail/ChatDetailCellSelector.h"
#include "chatinput/AutoHeightInputView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIView+AdjustPosition.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ClearTableCell.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiSns.h"
#include "shared/api/ApiUpload.h"
#include "shared/image/ImageCommon.h"
#include "shared/util/Setting.h"
#include "shared/util/UserInfo.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/ArrowTitleView.h"

#include "kit/constant/AppGlobals.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

constexpr double kLaceBandHeight = 6;

// Pages a chat was reached through; closing the chat leaves them too.
const std::set<std::string>& chatTrailClasses()
{
    static const std::set<std::string> names { "MessageChatViewController", "ChatGroupHomeViewController",
        "CreateMessageGroupViewController" };
    return names;
}

} // namespace

// --- Openers

std::shared_ptr<MessageChatViewController> MessageChatViewController::open(
    const std::shared_ptr<ui::ViewController>& from, const std::string& chatId, const std::string& chatName,
    void (*kind)(MessageChatViewController&))
{
    auto page = BaseViewController::create<MessageChatViewController>();
    page->chatId_ = chatId;
    page->chatName_ = chatName;
    kind(*page);
    page->conversation_ = ChatConversation::forChat(chatId, page->isPrivateChat_);
    page->conversation_->attach(page);
    page->showBaseViewController(from);
    return page;
}

std::shared_ptr<MessageChatViewController> MessageChatViewController::openPrivateChat(
    const std::shared_ptr<ui::ViewController>& from, const std::string& userId, const std::string& userName)
{
    if (userId == UserInfo::userId()) {
        Tips::showTipsAutoHidden("不能跟自己聊天");
        return nullptr;
    }
    return open(from, userId, userName, [](MessageChatViewController& page) { page.isPrivateChat_ = true; });
}

std::shared_ptr<MessageChatViewController> MessageChatViewController::openFamilyChat(
    const std::shared_ptr<ui::ViewController>& from, const std::string& groupId)
{
    return open(from, groupId, "亲友群", [](MessageChatViewController& page) { page.isFamilyChat_ = true; });
}

std::shared_ptr<MessageChatViewController> MessageChatViewController::openGroupChat(
    const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName)
{
    return open(from, groupId, groupName, [](MessageChatViewController& page) { page.isGroupChat_ = true; });
}

std::shared_ptr<MessageChatViewController> MessageChatViewController::openClassGroupChat(
    const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName)
{
    return open(from, groupId, groupName, [](MessageChatViewController& page) { page.isClassChat_ = true; });
}

std::shared_ptr<MessageChatViewController> MessageChatViewController::openChatInClassGroup(
    const std::shared_ptr<ui::ViewController>& from, const std::string& groupId, const std::string& groupName)
{
    return open(from, groupId, groupName, [](MessageChatViewController& page) {
        page.isGroupChat_ = true;
        page.isClassGroup_ = true;
    });
}

MessageChatViewController::~MessageChatViewController()
{
    if (!os::Environment::exists())
        return;
    if (historyFill_)
        os::Environment::current().runLoop().cancel(historyFill_);
    if (spinnerDue_)
        os::Environment::current().runLoop().cancel(spinnerDue_);
}

bool MessageChatViewController::idBefore(const std::string& a, const std::string& b)
{
    return ChatConversation::idBefore(a, b);
}

// --- Set-up

void MessageChatViewController::init()
{
    BaseViewController::init();
    responseNotify({ "ChatSendMultiPhotoViewControllerNotify", "ChatGroupHomeViewControllerNotify",
                       "ChangeGroupNameNotify", "RefreshMessageNotify" },
        os::bindWeak(this, &MessageChatViewController::markListDataRequireRefresh));
}

void MessageChatViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto self = os::sharedSelf(this);
    auto& root = *view();
    root.setBackgroundColor(ui::Color::white());
    double width = root.bounds().size.width;
    double height = root.bounds().size.height;

    titleView_ = ArrowTitleView::create(self);
    navigationItem().setTitleView(titleView_);

    inputView_ = AutoHeightInputView::create(self, chatId_, chatName_);

    listView_ = ListView::create<ChatListView>({ 0, 0, width, height - inputView_->endHeight() });
    listView_->setBackgroundColor(ui::Color::white());
    listView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    listView_->setCtrl(self);
    listView_->setChatDataSourceDelegate(self);
    section_ = listView_->addSectionWithDataCellSelector(std::make_shared<ChatDetailCellSelector>());
    section_->setMoreCellClass(DataTableCell::cls<ClearTableCell>());
    section_->setLoadingCellClass(DataTableCell::cls<ClearTableCell>());
    section_->setEmptyCellClass(DataTableCell::cls<ClearTableCell>());
    section_->setErrorCellClass(DataTableCell::cls<ClearTableCell>());
    UIViewMisc::setTapGesture(*listView_, {},
        os::bindWeak(
            this, [](MessageChatViewController& page, ui::GestureRecognizer&) { page.hiddenBottomKeyBoard(); }))
        ->setCancelsTouchesInView(false);
    root.addSubview(listView_);

    laceBand_ = ui::View::create({ 0, 0, width, kLaceBandHeight });
    laceBand_->setBackgroundColor(ui::Color::clear());
    laceBand_->setUserInteractionEnabled(false);
    laceBand_->setClipsToBounds(true);
    auto lace = ui::ImageView::create({ 0, 0, 775, 5.5 });
    lace->setImage(ImageCommon::classring_commom_lace_bg());
    laceBand_->addSubview(lace);
    root.addSubview(laceBand_);

    root.addSubview(inputView_);
    setTitle(chatName_);
    if (isPrivateChat_) {
        titleView_->setShowIndicator(false);
        inputView_->setCanSpeak(false);
    }
    setupNavigationRightButton();
    // What did not go out before (a failed send, a line left in the bar, a
    // send owed when the app last closed) is offered again in the bar.
    if (std::string offered = conversation_->offeredText(); !offered.empty())
        inputView_->setText(offered);

    fetchHistoryMessage(false);
    listView_->reloadData();
    UIViewMisc::setTop(*inputView_, listView_->frame().maxY());
}

void MessageChatViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    ui::Application::shared().setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
}

void MessageChatViewController::setTitle(const std::string& title)
{
    BaseViewController::setTitle(title);
    if (titleView_)
        titleView_->setTitle(title);
    if (inputView_)
        inputView_->setGroupName(title);
}

// --- The conversation's requests and answers

void MessageChatViewController::setSectionLoading(bool loading)
{
    if (section_)
        section_->setSectionStatus(loading ? SectionDataStatusLoading : SectionDataStatusLoaded);
}

void MessageChatViewController::setRightButtonEnabled(bool enabled)
{
    if (auto item = navigationItem().rightBarButtonItem())
        item->setEnabled(enabled);
}

bool MessageChatViewController::fetchNewMessage(bool giveUpWhenBusy)
{
    return !closed_ && conversation_->fetchNewMessage(giveUpWhenBusy);
}

bool MessageChatViewController::fetchHistoryMessage(bool giveUpWhenBusy)
{
    return !closed_ && conversation_->fetchHistoryMessage(giveUpWhenBusy);
}

void MessageChatViewController::conversationWillLoad()
{
    setRightButtonEnabled(false);
    setSectionLoading(true);
    // An empty list, or a page of history, waiting longer than a moment
    // shows that it waits (a poll under a list shown does not).
    if (section_ && !spinnerDue_)
        spinnerDue_ = os::Environment::current().runLoop().schedule(
            kSpinnerDelay, os::bindWeak(this, [](MessageChatViewController& page) {
                page.spinnerDue_ = 0;
                if (page.closed_ || !page.section_)
                    return;
                const bool emptyLoading = page.section_->listData()->getItemsCount() == 0
                    && page.section_->sectionStatus() == SectionDataStatusLoading;
                if (emptyLoading || page.conversation_->loadingHistory())
                    page.showSpinner(true);
            }));
}

void MessageChatViewController::showSpinner(bool shown)
{
    if (!shown) {
        if (spinnerDue_) {
            os::Environment::current().runLoop().cancel(spinnerDue_);
            spinnerDue_ = 0;
        }
        if (spinner_)
            spinner_->stopAnimating();
        return;
    }
    if (!listView_)
        return;
    if (!spinner_) {
        spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
        spinner_->setAccessibilityIdentifier("chat-loading");
        view()->addSubview(spinner_);
    }
    const ui::Rect list = listView_->frame();
    spinner_->setCenter({ list.midX(), list.midY() });
    spinner_->startAnimating();
}

void MessageChatViewController::conversationAnswered(
    const DataResultPtr& result, std::int32_t kind, const std::vector<DataItemPtr>& fresh)
{
    if (kind == kMessageHistory)
        setupNavigationRightButton();
    handleMsgResult(result, kind, fresh);
}

void MessageChatViewController::conversationHistoryFailed(const std::string& message)
{
    showSpinner(false);
    Tips::showTipsAutoHidden(message);
}

void MessageChatViewController::conversationSending()
{
    if (!closed_)
        Tips::showTips("发送中...");
}

void MessageChatViewController::conversationSendAnswered(const DataResultPtr& result, const std::string& text)
{
    // A failed send keeps its text; the list stays loading until the next
    // answer is merged.
    if (!result || result->hasError()) {
        Tips::showTipsAutoHidden(result ? result->message() : std::string());
        restoreText(text);
        return;
    }
    Tips::hiddenTips();
}

void MessageChatViewController::conversationSessionEnded(const std::string& text)
{
    restoreText(text);
}

// --- Sending

void MessageChatViewController::sendMsg(const DataItemPtr& item)
{
    if (!item)
        return;
    conversation_->send(item, takeTypedText(item));
}

std::string MessageChatViewController::takeTypedText(const DataItemPtr& item)
{
    // Voice and video carry their address; every other message carries the
    // text typed when it was sent, never what the bar holds when the slot frees.
    if (item && !item->getString("contentUrl").empty())
        return {};
    const std::string typed = inputView_ ? inputView_->text() : std::string();
    std::string text = NSStringMisc::trim(item && item->hasKey("text") ? item->getString("text") : typed);
    // The bar is emptied of it, so the next message can be typed at once.
    if (inputView_ && !text.empty() && typed == text)
        inputView_->setText("");
    return text;
}

void MessageChatViewController::restoreText(const std::string& text)
{
    if (closed_ || !inputView_ || text.empty())
        return;
    const std::string typed = inputView_->text();
    inputView_->setText(typed.empty() ? text : text + "\n" + typed);
}

void MessageChatViewController::autoHeightInputView(AutoHeightInputView&, const DataItemPtr& item)
{
    if (!item)
        return;
    Tips::showTips("发送中...");
    const DataValue* data = item->find("imageData");
    if (const DataBytes* bytes = data ? data->bytes() : nullptr) {
        // The picture takes its place in line now, with the text typed now;
        // the messages sent after it wait for its upload.
        auto held = DataItem::create();
        if (item->hasKey("text"))
            held->setString(item->getString("text"), "text");
        conversation_->sendPicture(*bytes, takeTypedText(held));
        return;
    }
    sendMsg(item);
}

// --- Merging

std::optional<std::size_t> MessageChatViewController::appendInPlace(const std::vector<DataItemPtr>& fresh)
{
    auto& list = *section_->listData();
    const std::size_t count = list.getItemsCount();
    if (count == 0)
        return std::nullopt;
    // The list as every merge leaves it: the loading row first exactly while
    // older messages may exist, no "可以开始聊天啦" line (it is first or right
    // after the loading row).
    if (list.getItem(0)->getBool("isLoadingCell") == listView_->historyDataIsEmpty())
        return std::nullopt;
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 2); ++i) {
        if (list.getItem(i)->getBool("isEmptyCell"))
            return std::nullopt;
    }
    const std::size_t at = count;
    // The rows held are in id order; the new ones must follow the newest held.
    std::string previous;
    for (std::size_t i = at; i > 0 && previous.empty(); --i)
        previous = list.getItem(i - 1)->getString("id");
    for (auto& message : fresh) {
        std::string id = message->getString("id");
        if (id.empty())
            continue;
        if (!previous.empty() && idBefore(id, previous))
            return std::nullopt;
        previous = std::move(id);
    }
    for (std::size_t i = 0; i < fresh.size(); ++i)
        list.addItem(fresh[i], at + i);
    return at;
}

void MessageChatViewController::insertMessages(const std::vector<DataItemPtr>& fresh, bool atFront)
{
    auto& rows = *section_->listData()->items();
    if (fresh.empty())
        return;
    auto& list = section_->listData();
    if (atFront) {
        // Older messages go in front in one pass: inserting them one at a time
        // at the top moved every row already held once per message.
        auto merged = DataItemArray::create();
        for (auto& message : fresh)
            merged->addObject(message);
        for (std::size_t i = 0; i < rows.size(); ++i)
            merged->addObject(rows.getItem(i));
        list->clearItems();
        list->appendDataItemArray(merged);
    } else {
        for (auto& message : fresh)
            list->addItem(message, list->getItemsCount());
    }
    // Answers may overlap or arrive out of order: the rows stay in id order
    // (rows without a numeric id keep their place relative to each other).
    bool ordered = true;
    std::string previous;
    for (std::size_t i = 0; i < rows.size() && ordered; ++i) {
        std::string id = rows.getItem(i)->getString("id");
        if (id.empty())
            continue;
        if (!previous.empty() && idBefore(id, previous))
            ordered = false;
        previous = id;
    }
    if (!ordered) {
        std::vector<DataItemPtr> all;
        for (std::size_t i = 0; i < rows.size(); ++i)
            all.push_back(rows.getItem(i));
        std::stable_sort(all.begin(), all.end(), [](const DataItemPtr& a, const DataItemPtr& b) {
            return idBefore(a->getString("id"), b->getString("id"));
        });
        list->clearItems();
        for (auto& row : all)
            list->addItem(row, list->getItemsCount());
    }
}

void MessageChatViewController::handleMsgResult(
    const DataResultPtr& result, std::int32_t messageType, const std::vector<DataItemPtr>& fresh)
{
    if (closed_ || !section_ || !listView_)
        return;
    // A poll's answer leaves the spinner of a history page still on its way.
    if (!conversation_->loadingHistory())
        showSpinner(false);
    setRightButtonEnabled(true);
    auto& list = section_->listData();
    bool pin = messageType != kMessageHistory || list->getItemsCount() == 0;
    bool hasError = !result || result->hasError();

    std::size_t added = 0;
    // Newer messages go in after the rows of a list in its usual shape, and
    // the table takes them as inserted rows: a poll into a long
    // conversation touches only the rows it adds.
    std::optional<std::size_t> appendedAt;
    if (messageType != kMessageHistory && !hasError)
        appendedAt = appendInPlace(fresh);
    if (appendedAt) {
        added = fresh.size();
    } else {
        list->removeItemsWithTrueValueForKey("isLoadingCell");
        list->removeItemsWithTrueValueForKey("isEmptyCell");
        std::size_t before = list->getItemsCount();
        insertMessages(fresh, messageType == kMessageHistory);
        added = list->getItemsCount() - before;
        if (list->getItemsCount() == 0 && !hasError) {
            auto empty = DataItem::fromDictionary(
                { { "type", std::int64_t(kTypeSystem) }, { "content", kEmptyText }, { "isEmptyCell", true } });
            list->addItem(empty, 0);
        }
    }
    section_->setSectionStatus(SectionDataStatusLoaded);

    if (!hasError) {
        auto detail = result->detailinfo();
        // The conversation moved its cursors; a history page without a first
        // id was the oldest.
        if (messageType == kMessageHistory && (!detail || detail->getString("firstId").empty()))
            listView_->setHistoryDataIsEmpty(true);
        std::string groupName = detail ? detail->getString("groupName") : std::string();
        if (!groupName.empty() && !isClassGroup_) {
            chatName_ = groupName;
            setTitle(groupName);
        }
        std::string userGroupId = detail ? detail->getString("userGroupId") : std::string();
        if (isPrivateChat_ && !userGroupId.empty()) {
            chatId_ = userGroupId;
            conversation_->becomeGroup(userGroupId);
            isPrivateChat_ = false;
            isGroupChat_ = true;
            if (titleView_)
                titleView_->setShowIndicator(true);
            if (inputView_) {
                inputView_->setCanSpeak(true);
                inputView_->setGroupId(chatId_);
            }
        }
    }
    // The loading row comes back with a good answer while older messages may
    // exist; a failed poll leaves it out until then, so scrolling up asks for
    // nothing in between.
    if (!appendedAt && !hasError && !listView_->historyDataIsEmpty())
        list->addItem(DataItem::fromDictionary({ { "isLoadingCell", true } }), 0);
    list->setTotalCount(list->getItemsCount());

    double remembered = listView_->contentOffsetBottom();
    if (appendedAt) {
        int sectionIndex = listView_->indexOfSectionData(section_.get());
        std::vector<ui::IndexPath> rows;
        rows.reserve(added);
        for (std::size_t i = 0; i < added; ++i)
            rows.push_back({ sectionIndex, int(*appendedAt + i) });
        listView_->insertMessageRows(rows);
    } else {
        listView_->reloadData();
    }
    if (messageType == kMessageNew) {
        // New messages bring the newest one into view; an empty poll leaves
        // the list where it was (at most the loading row left the top).
        if (added > 0)
            listView_->setContentOffsetBottom(0);
        else
            listView_->setContentOffsetBottom(remembered);
    } else if (pin) {
        listView_->setContentOffsetBottom(0);
    } else if (listView_->contentOffsetBottom() > remembered) {
        listView_->setContentOffsetBottom(remembered);
    }

    if (!listView_->historyDataIsEmpty() && !hasError && listView_->contentIsShort() && !historyFill_)
        historyFill_ = os::Environment::current().runLoop().schedule(
            kHistoryFillDelay, os::bindWeak(this, [](MessageChatViewController& page) {
                page.historyFill_ = 0;
                if (page.listView_ && !page.closed_)
                    page.loadHistoryDataForChatListView(*page.listView_);
            }));
}

// --- Filters and the bar button

void MessageChatViewController::setupNavigationRightButton()
{
    if (!isClassChat_) {
        navigationItem().setRightBarButtonItem(nullptr);
        return;
    }
    std::string title = conversation_->flag() != 0 && !onlySeeTeacher() ? "只看老师" : "查看全部";
    navigationItem().setRightBarButtonItem(ViewUtil::barButton(
        title, os::bindWeak(this, [](MessageChatViewController& page) { page.toggleSeeAllMessage(); })));
}

void MessageChatViewController::resetChatMsgListApiParams()
{
    if (listView_)
        listView_->setHistoryDataIsEmpty(false);
    conversation_->setOnlySeeTeacher(false);
    conversation_->setOnlySeeUserId("");
    conversation_->reset();
    if (section_)
        section_->listData()->clearItems();
}

void MessageChatViewController::toggleSeeAllMessage()
{
    if (isClassChat_ && onlySeeUserId().empty()) {
        bool teacher = onlySeeTeacher();
        resetChatMsgListApiParams();
        conversation_->setOnlySeeTeacher(!teacher);
        setupNavigationRightButton();
        fetchHistoryMessage(false);
        if (listView_)
            listView_->reloadData();
        return;
    }
    setOnlySeeUserId("");
}

void MessageChatViewController::setOnlySeeUserId(const std::string& userId)
{
    if (userId == onlySeeUserId())
        return;
    resetChatMsgListApiParams();
    conversation_->setOnlySeeUserId(userId);
    setupNavigationRightButton();
    fetchHistoryMessage(false);
    if (listView_)
        listView_->reloadData();
}

void MessageChatViewController::loadHistoryDataForChatListView(ChatListView&)
{
    fetchHistoryMessage(true);
}

std::shared_ptr<DataCenter> MessageChatViewController::dataCenterForSection(SectionData&)
{
    fetchHistoryMessage(true);
    return nullptr;
}

void MessageChatViewController::markListDataRequireRefresh(const os::Notification& notification)
{
    const auto* object = std::any_cast<DataItemPtr>(&notification.object);
    DataItemPtr payload = object ? *object : nullptr;
    if (payload && payload->getBool("updateGroupName") && payload->getString("groupId") == chatId_) {
        std::string name = payload->getString("name");
        if (!name.empty()) {
            chatName_ = name;
            setTitle(name);
        }
    }
    if (!closed_)
        conversation_->fetchNewMessageWhenFree();
    if (section_ && section_->sectionStatus() != SectionDataStatusLoading) {
        // The section asks this page for its loader, which starts a history
        // fetch; keep the rows and the status this page set.
        fetchHistoryMessage(true);
    }
}

// --- Keyboard, layout and title

void MessageChatViewController::hiddenBottomKeyBoard()
{
    if (inputView_)
        inputView_->endEditing(true);
}

void MessageChatViewController::autoHeightInputViewOnKeyboardHeight(AutoHeightInputView&, double)
{
    adjustInputViewAndListView();
}

void MessageChatViewController::autoHeightInputViewOnHeight(AutoHeightInputView&, double)
{
    adjustInputViewAndListView();
}

void MessageChatViewController::adjustInputViewAndListView()
{
    if (!listView_ || !inputView_ || !view())
        return;
    double remembered = listView_->contentOffsetBottom();
    double height = view()->bounds().size.height;
    ui::View::animate(0.1, [this, remembered, height] {
        UIViewMisc::setHeight(*listView_, height - inputView_->endHeight() - inputView_->keyboardHeight());
        UIViewMisc::setTop(*inputView_, listView_->frame().maxY());
        listView_->layoutIfNeeded();
        listView_->setContentOffsetBottom(remembered);
    });
}

void MessageChatViewController::arrowTitleView(ArrowTitleView&)
{
    if (isPrivateChat_)
        return;
    if (isClassChat_)
        ChatGroupHomeViewController::openClassGroup(sharedController(), chatId_, chatName_);
    else if (isFamilyChat_)
        ChatGroupHomeViewController::openFamilyGroup(sharedController(), chatId_, chatName_);
    else
        ChatGroupHomeViewController::openChatGroup(sharedController(), chatId_, chatName_);
}

// --- Closing

void MessageChatViewController::closeViewController(bool animated)
{
    if (view())
        view()->endEditing(true);
    closed_ = true;
    // Nothing may fetch or merge into the page once it is gone, but what the
    // user sent still goes out: the conversation outlives the page, and keeps
    // what the bar still holds to offer it again.
    if (historyFill_) {
        os::Environment::current().runLoop().cancel(historyFill_);
        historyFill_ = 0;
    }
    conversation_->detach(inputView_ ? NSStringMisc::trim(inputView_->text()) : std::string());
    Tips::hiddenTips();
    auto* navigation = navigationController();
    if (!navigation || navigation->viewControllers().size() < 2) {
        dismissViewController(animated);
        return;
    }
    // Leave the pages that led here as well: back to the page below the
    // lowest chat, group settings or group creation page of the stack.
    const auto& stack = navigation->viewControllers();
    auto at = std::find_if(
        stack.begin(), stack.end(), [](const auto& page) { return chatTrailClasses().count(page->className()) > 0; });
    if (at == stack.end()) {
        doClose(animated);
        return;
    }
    std::size_t index = std::size_t(at - stack.begin());
    if (index == 0) {
        navigation->popToRootViewController(animated);
        return;
    }
    navigation->popToViewController(stack[index - 1].get(), animated);
}
