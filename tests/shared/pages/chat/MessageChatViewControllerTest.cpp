// The conversation screen against the recording service: history paging,
// the poll and its merge by id, the free-time rule, sending every kind of
// message (and again after a failure), the chat kinds and closing.

#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/chat/ChatListView.h"
#include "shared/pages/chat/chatdetail/ChatDetailCellSelector.h"
#include "shared/pages/chat/chatdetail/ChatDetailMineCell.h"
#include "shared/pages/chat/chatinput/AutoHeightInputView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/db/DataDbType.h"
#include "kit/listview/SectionData.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "shared/libs/VoiceLib/NSDate+Utils.h"
#include "shared/util/Setting.h"
#include "shared/util/UserInfo.h"
#include "shared/view/ArrowTitleView.h"

#include "kit/constant/AppSettings.h"
#include "platform/media/ShortVideoRecorder.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;

constexpr const char* kHistory = "sns/getMsgList";
constexpr const char* kNew = "sns/getNewMsg";
constexpr const char* kSend = "sns/sendMsg";
constexpr const char* kMe = "10002";

// A message record of the service; `long` text makes a tall row.
std::string message(int id, const std::string& sender = "20001", bool longText = false)
{
    std::string text = longText ? "家长您好，今天的活动安排有变化，请留意班级通知并按时接送孩子，谢谢配合。第" : "消息";
    return R"({"id":")" + std::to_string(id) + R"(","type":1,"content":")" + text + std::to_string(id)
        + R"(","sendUserId":")" + sender + R"(","nickName":"李小雨妈妈"})";
}

std::string messages(const std::vector<int>& ids, bool longText = false)
{
    std::string out = "[";
    for (std::size_t i = 0; i < ids.size(); ++i)
        out += (i ? "," : "") + message(ids[i], "20001", longText);
    return out + "]";
}

DataResultPtr answer(const std::vector<int>& ids, const std::string& detail, bool longText = false)
{
    return DataResult::fromJSONString(
        R"({"result":true,"detailinfo":{)" + detail + R"(},"items":)" + messages(ids, longText) + "}");
}

DataResultPtr failure(const std::string& text)
{
    return DataResult::fromJSONString(R"({"result":false,"message":")" + text + R"("})");
}

std::vector<int> range(int from, int to)
{
    std::vector<int> ids;
    for (int id = from; id <= to; ++id)
        ids.push_back(id);
    return ids;
}

class MessageChatViewControllerTest : public testing_support::PageTest {
protected:
    MessageChatViewControllerTest()
    {
        UserInfo::sharedUserInfo()->setUserId(kMe);
        UserInfo::sharedUserInfo()->setUserToken("token-2");
        // The shared free-time windows start empty: no poll until a test sets one.
        Setting::setFreeTime(nullptr);
        setLocalTime(10, 0);
    }

    ~MessageChatViewControllerTest() override { closeAll(); }

    // Moves the wall clock so the local time of day reads hour:minute:second.
    void setLocalTime(int hour, int minute, int second = 0)
    {
        const auto date = NSDateUtils::dateWithYear(2026, 12, 14, hour, minute, second);
        const double wall = std::chrono::duration<double>(date.time_since_epoch()).count();
        clock().setWallStart(wall - clock().now());
    }

    static void freeTime(const char* start, const char* end)
    {
        auto periods = DataItemArray::create();
        periods->addObject(
            DataItem::fromDictionary({ { "startTime", start }, { "endTime", end }, { "effect", true } }));
        Setting::setFreeTime(periods);
    }

    std::shared_ptr<MessageChatViewController> openGroup(const std::string& id = "9101")
    {
        return openWith(
            [id] { return MessageChatViewController::openGroupChat(shownPage(), id, "一年级(1)班家长群"); });
    }

    // Opens a group chat whose first page holds `ids`.
    std::shared_ptr<MessageChatViewController> openWithHistory(
        const std::vector<int>& ids, const std::string& firstId = "", bool longText = false)
    {
        auto page = openGroup();
        int last = ids.empty() ? 0 : ids.back();
        EXPECT_TRUE(service().answerLatest(kHistory,
            answer(ids, R"("firstId":")" + firstId + R"(","lastId":")" + (last ? std::to_string(last) : "") + R"(")",
                longText)));
        settle();
        return page;
    }

    // The message ids the list shows, in order.
    static std::vector<int> shownIds(MessageChatViewController& page)
    {
        std::vector<int> ids;
        auto& rows = *page.section()->listData();
        for (std::size_t i = 0; i < rows.getItemsCount(); ++i)
            if (auto id = rows.getItem(i)->getString("id"); !id.empty())
                ids.push_back(std::stoi(id));
        return ids;
    }

    static bool hasLoadingRow(MessageChatViewController& page)
    {
        auto first = page.section()->listData()->getItem(0);
        return first && first->getBool("isLoadingCell");
    }

    // The title of the right bar button, "" without one.
    static std::string rightTitle(MessageChatViewController& page)
    {
        auto item = page.navigationItem().rightBarButtonItem();
        auto button = item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
        return button ? button->currentTitle() : std::string();
    }

    void closeAll()
    {
        if (auto nav = navigation(); nav->viewControllers().size() > 1)
            nav->popToRootViewController(false);
        settle();
        advance(2.0);
    }
};

TEST_F(MessageChatViewControllerTest, FirstHistoryAsksTheNewestPageByGroup)
{
    auto page = openGroup();
    auto sent = service().sent(kHistory);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "groupId"), "9101");
    EXPECT_EQ(field(sent[0], "chatUserId"), "<none>");
    EXPECT_EQ(field(sent[0], "firstId"), "<none>");
    EXPECT_EQ(field(sent[0], "type"), "<none>");
    EXPECT_EQ(field(sent[0], "pagesize"), "10");
    EXPECT_EQ(page->section()->sectionStatus(), SectionDataStatusLoading);

    ASSERT_TRUE(service().answerLatest(kHistory, answer(range(11, 20), R"("firstId":"11","lastId":"20")")));
    settle();
    EXPECT_EQ(shownIds(*page), range(11, 20));
    EXPECT_TRUE(hasLoadingRow(*page));
    EXPECT_EQ(page->msgFirstId(), "11");
    EXPECT_EQ(page->msgLastId(), "20");
    EXPECT_EQ(page->section()->sectionStatus(), SectionDataStatusLoaded);
}

TEST_F(MessageChatViewControllerTest, EmptyConversationShowsOneSystemLineThatTheFirstSendReplaces)
{
    auto page = openWithHistory({});
    auto& rows = *page->section()->listData();
    ASSERT_EQ(rows.getItemsCount(), 1u);
    EXPECT_EQ(rows.getItem(0)->getString("content"), MessageChatViewController::kEmptyText);
    EXPECT_EQ(rows.getItem(0)->getInt("type"), MessageChatViewController::kTypeSystem);
    EXPECT_TRUE(page->listView()->historyDataIsEmpty());

    page->inputView()->setText("你好");
    page->inputView()->submitData();
    ASSERT_TRUE(service().answerLatest(kSend, answer({ 31 }, R"("lastId":"31")")));
    settle();
    EXPECT_EQ(shownIds(*page), std::vector<int>({ 31 }));
    EXPECT_EQ(rows.getItemsCount(), 1u);
}

// Asking for older messages while a page of them is out asks again; both
// answers are merged and the messages held already are not shown twice.
TEST_F(MessageChatViewControllerTest, ASecondHistoryRequestWhileOneIsOutGoesOutAndMergesOnce)
{
    auto page = openWithHistory(range(11, 20), "11");
    EXPECT_TRUE(page->fetchHistoryMessage(true));
    EXPECT_TRUE(page->fetchHistoryMessage(true));
    auto sent = service().sent(kHistory);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(field(sent[1], "firstId"), "11");
    EXPECT_EQ(field(sent[2], "firstId"), "11");
    ScriptedService::answer(sent[1], answer(range(1, 10), R"("firstId":"","lastId":"10")"));
    settle();
    ScriptedService::answer(sent[2], answer(range(1, 10), R"("firstId":"","lastId":"10")"));
    settle();
    EXPECT_EQ(shownIds(*page), range(1, 20));
}

TEST_F(MessageChatViewControllerTest, OlderPageAtTheTopKeepsTheMessagesOnScreenInPlace)
{
    auto page = openWithHistory(range(11, 20), "11", true);
    auto& list = *page->listView();
    ASSERT_FALSE(list.contentIsShort());
    EXPECT_NEAR(list.contentOffsetBottom(), 0, 0.5);
    EXPECT_TRUE(service().sent(kHistory).size() == 1u) << "a full screen asks for nothing more by itself";

    // The reader scrolls to the top: the loading row comes into view.
    list.setContentOffset({ 0, 0 });
    ui::IndexPath firstMessage { 0, 1 };
    double onScreenBefore = list.rectForRowAtIndexPath(firstMessage).y() - list.contentOffset().y;
    list.scrollViewDidEndDecelerating(list);
    auto sent = service().sent(kHistory);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(field(sent[1], "firstId"), "11");

    ASSERT_TRUE(service().answerLatest(kHistory, answer(range(1, 10), R"("firstId":"","lastId":"10")", true)));
    settle();
    EXPECT_EQ(shownIds(*page), range(1, 20));
    EXPECT_TRUE(list.historyDataIsEmpty());
    EXPECT_FALSE(hasLoadingRow(*page)) << "no older history: the loading row goes for good";
    // Message 11 is now row 10 and sits where it sat before.
    double onScreenAfter = list.rectForRowAtIndexPath({ 0, 10 }).y() - list.contentOffset().y;
    EXPECT_NEAR(onScreenAfter, onScreenBefore, 0.5);
    EXPECT_EQ(page->msgLastId(), "20") << "an older page does not move the new-message cursor back";

    list.setContentOffset({ 0, 0 });
    list.scrollViewDidEndDecelerating(list);
    EXPECT_EQ(service().sent(kHistory).size(), 2u) << "exhausted history asks for nothing";
}

TEST_F(MessageChatViewControllerTest, ShortConversationFillsTheScreenWithOlderPages)
{
    auto page = openWithHistory({ 19, 20 }, "19");
    EXPECT_EQ(service().sent(kHistory).size(), 1u);
    advance(MessageChatViewController::kHistoryFillDelay + 0.01);
    auto sent = service().sent(kHistory);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(field(sent[1], "firstId"), "19");
}

struct MergeCase {
    const char* name;
    std::vector<int> held;
    std::vector<int> poll;
    std::vector<int> shown;
};

class PollMergeTest : public MessageChatViewControllerTest, public ::testing::WithParamInterface<MergeCase> { };

TEST_P(PollMergeTest, MergesByIdInOrder)
{
    const auto& c = GetParam();
    freeTime("0:00", "23:59");
    auto page = openWithHistory(c.held, "");
    advance(MessageChatViewController::kPollSeconds);
    auto polls = service().sent(kNew);
    ASSERT_EQ(polls.size(), 1u);
    EXPECT_EQ(field(polls[0], "groupId"), "9101");
    EXPECT_EQ(field(polls[0], "lastId"), std::to_string(c.held.back()));
    ASSERT_TRUE(service().answerLatest(kNew, answer(c.poll, "")));
    settle();
    EXPECT_EQ(shownIds(*page), c.shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PollMergeTest,
    ::testing::Values(MergeCase { "nothing new", { 1, 2, 3 }, {}, { 1, 2, 3 } },
        MergeCase { "overlap with what is held", { 1, 2, 3 }, { 2, 3, 4, 5 }, { 1, 2, 3, 4, 5 } },
        MergeCase { "a gap in the ids", { 1, 2, 3 }, { 9, 12 }, { 1, 2, 3, 9, 12 } },
        MergeCase { "the same id twice in one answer", { 1, 2 }, { 3, 3, 4 }, { 1, 2, 3, 4 } },
        MergeCase { "out of order", { 1, 2, 6 }, { 8, 4, 7 }, { 1, 2, 4, 6, 7, 8 } },
        MergeCase { "ids past ten", { 8, 9 }, { 11, 10 }, { 8, 9, 10, 11 } }),
    [](const auto& info) {
        std::string name = info.param.name;
        for (auto& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(MessageChatViewControllerTest, ReplyAfterThePageClosedIsDropped)
{
    freeTime("0:00", "23:59");
    auto page = openWithHistory({ 1, 2 }, "");
    advance(MessageChatViewController::kPollSeconds);
    auto polls = service().sent(kNew);
    ASSERT_EQ(polls.size(), 1u);
    page->closeViewController(false);
    settle();
    ScriptedService::answer(polls[0], answer({ 3 }, R"("lastId":"3")"));
    settle();
    EXPECT_EQ(shownIds(*page), std::vector<int>({ 1, 2 }));
    EXPECT_EQ(page->msgLastId(), "2");
    EXPECT_FALSE(page->isPolling());
    advance(10);
    EXPECT_EQ(service().sent(kNew).size(), 1u) << "a closed page polls no more";
}

TEST_F(MessageChatViewControllerTest, PollWithMessagesPinsTheNewestAndAnEmptyPollLeavesTheListAlone)
{
    freeTime("0:00", "23:59");
    auto page = openWithHistory(range(11, 20), "11", true);
    auto& list = *page->listView();
    list.setContentOffset({ 0, 100 });
    advance(MessageChatViewController::kPollSeconds);
    ASSERT_TRUE(service().answerLatest(kNew, answer({}, "")));
    settle();
    EXPECT_NEAR(list.contentOffset().y, 100, 0.5) << "an empty poll does not move the list";

    advance(MessageChatViewController::kPollSeconds);
    ASSERT_TRUE(service().answerLatest(kNew, answer({ 21 }, R"("lastId":"21")", true)));
    settle();
    EXPECT_NEAR(list.contentOffsetBottom(), 0, 0.5) << "the newest message comes into view";
    EXPECT_EQ(page->msgLastId(), "21");
}

TEST_F(MessageChatViewControllerTest, PollsOnlyInsideAFreeTimeWindowAcrossMidnight)
{
    freeTime("22:00", "7:00");
    setLocalTime(21, 59, 50);
    auto page = openWithHistory({ 1 }, "");
    advance(MessageChatViewController::kPollSeconds);
    EXPECT_EQ(service().sent(kNew).size(), 0u) << "21:59 lies outside";
    EXPECT_TRUE(page->isPolling()) << "the timer is armed again";
    advance(3 * MessageChatViewController::kPollSeconds);
    ASSERT_EQ(service().sent(kNew).size(), 1u) << "22:00 lies inside";
    ASSERT_TRUE(service().answerLatest(kNew, answer({}, "")));
    settle();

    setLocalTime(6, 59, 58);
    advance(MessageChatViewController::kPollSeconds);
    ASSERT_EQ(service().sent(kNew).size(), 2u) << "7:00 is still inside (both ends count)";
    ASSERT_TRUE(service().answerLatest(kNew, answer({}, "")));
    settle();
    setLocalTime(7, 1);
    advance(10 * MessageChatViewController::kPollSeconds);
    EXPECT_EQ(service().sent(kNew).size(), 2u) << "7:01 lies outside";
}

TEST_F(MessageChatViewControllerTest, NoWindowMeansNoPollButTheTimerKeepsRunning)
{
    auto page = openWithHistory({ 1 }, "");
    advance(60);
    EXPECT_EQ(service().sent(kNew).size(), 0u);
    EXPECT_TRUE(page->isPolling());
}

TEST_F(MessageChatViewControllerTest, BusySlotOnATickEndsPollingUntilANewMessageAnswer)
{
    freeTime("0:00", "23:59");
    auto page = openWithHistory({ 1 }, "");
    page->inputView()->setText("在吗");
    page->inputView()->submitData();
    ASSERT_EQ(service().sent(kSend).size(), 1u);
    advance(MessageChatViewController::kPollSeconds);
    EXPECT_EQ(service().sent(kNew).size(), 0u) << "the send holds the slot";
    EXPECT_FALSE(page->isPolling());
    ASSERT_TRUE(service().answerLatest(kSend, answer({ 2 }, R"("lastId":"2")")));
    settle();
    advance(4 * MessageChatViewController::kPollSeconds);
    EXPECT_EQ(service().sent(kNew).size(), 0u) << "a send answer does not arm the timer";

    env().notificationCenter().post("RefreshMessageNotify");
    ASSERT_EQ(service().sent(kNew).size(), 1u);
    ASSERT_TRUE(service().answerLatest(kNew, answer({}, "")));
    settle();
    EXPECT_TRUE(page->isPolling()) << "a new-message answer arms it again";
    advance(MessageChatViewController::kPollSeconds);
    EXPECT_EQ(service().sent(kNew).size(), 2u);
}

// A push that arrives while a send holds the one request slot is fetched
// once the send has answered: an open chat shows the newest line of a burst.
TEST_F(MessageChatViewControllerTest, APushThatMeetsASendIsFetchedOnceTheSendAnswers)
{
    auto page = openWithHistory({ 1 }, "");
    page->inputView()->setText("在吗");
    page->inputView()->submitData();
    ASSERT_EQ(service().sent(kSend).size(), 1u);
    env().notificationCenter().post("RefreshMessageNotify");
    EXPECT_EQ(service().sent(kNew).size(), 0u) << "the send holds the slot";
    ASSERT_TRUE(service().answerLatest(kSend, answer({ 2 }, R"("lastId":"2")")));
    settle();
    advance(0.01);
    auto polls = service().sent(kNew);
    ASSERT_EQ(polls.size(), 1u) << "the push's fetch goes out once the slot is free";
    EXPECT_EQ(field(polls[0], "lastId"), "2");
    ASSERT_TRUE(service().answerLatest(kNew, answer({ 3 }, R"("lastId":"3")")));
    settle();
    EXPECT_EQ(shownIds(*page), std::vector<int>({ 1, 2, 3 }));
}

TEST_F(MessageChatViewControllerTest, RefreshNotificationFetchesAtOnce)
{
    auto page = openWithHistory({ 1, 2 }, "");
    env().notificationCenter().post("RefreshMessageNotify");
    auto polls = service().sent(kNew);
    ASSERT_EQ(polls.size(), 1u) << "even with no free-time window";
    EXPECT_EQ(field(polls[0], "lastId"), "2");
    ASSERT_TRUE(service().answerLatest(kNew, answer({ 3 }, R"("lastId":"3")")));
    settle();
    EXPECT_EQ(shownIds(*page), std::vector<int>({ 1, 2, 3 }));
}

TEST_F(MessageChatViewControllerTest, RenameForThisGroupRetitlesTheChat)
{
    auto page = openWithHistory({ 1 }, "");
    auto other = DataItem::fromDictionary({ { "groupId", "9999" }, { "name", "别的群" }, { "updateGroupName", "1" } });
    env().notificationCenter().post("ChangeGroupNameNotify", nullptr, other);
    EXPECT_EQ(page->titleView()->title(), "一年级(1)班家长群");
    auto mine = DataItem::fromDictionary({ { "groupId", "9101" }, { "name", "新名字" }, { "updateGroupName", "1" } });
    env().notificationCenter().post("ChangeGroupNameNotify", nullptr, mine);
    EXPECT_EQ(page->titleView()->title(), "新名字");
    EXPECT_EQ(page->inputView()->groupName(), "新名字");
}

TEST_F(MessageChatViewControllerTest, SendingTextPostsTheTypedTextAndClearsTheBar)
{
    auto page = openWithHistory({ 1 }, "");
    bool notified = false;
    auto token = env().notificationCenter().addObserver(
        MessageChatViewController::kNotify, nullptr, [&](const os::Notification&) { notified = true; });
    page->inputView()->setText("  明天见  ");
    page->inputView()->submitData();
    auto sent = service().sent(kSend);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "groupId"), "9101");
    EXPECT_EQ(field(sent[0], "lastId"), "1");
    EXPECT_EQ(field(sent[0], "content"), "明天见");
    EXPECT_EQ(field(sent[0], "contentType"), "1");
    EXPECT_EQ(field(sent[0], "imgUrls"), "<none>");
    EXPECT_EQ(field(sent[0], "seconds"), "<none>");
    ASSERT_TRUE(service().answerLatest(kSend, answer({ 2 }, R"("lastId":"2")")));
    settle();
    EXPECT_EQ(shownIds(*page), std::vector<int>({ 1, 2 }));
    EXPECT_EQ(page->inputView()->text(), "");
    EXPECT_TRUE(notified);
    EXPECT_FALSE(page->slotBusy());
}

// A desktop types on its own keyboard: focusing the bar covers nothing, so
// the bar stays at the bottom of the page within reach, and return sends.
TEST_F(MessageChatViewControllerTest, TheFocusedBarStaysInSightAndReturnSends)
{
    auto page = openWithHistory({ 1 }, "");
    auto bar = page->inputView();
    auto& text = *bar->textView();
    ASSERT_TRUE(ui::testing::tap(text));
    ASSERT_TRUE(text.isFirstResponder());
    advance(1);
    EXPECT_DOUBLE_EQ(bar->keyboardHeight(), 0);
    const ui::Rect shown = bar->convertRectTo(bar->bounds(), window().get());
    EXPECT_DOUBLE_EQ(shown.maxY(), ui::Screen::kHeight) << "the bar sits at the bottom of the window";
    EXPECT_DOUBLE_EQ(page->listView()->frame().maxY(), bar->frame().minY());

    // Return with nothing typed sends nothing and types no line break.
    ASSERT_TRUE(ui::testing::typeText(text, "\n"));
    EXPECT_TRUE(service().sent(kSend).empty());
    EXPECT_EQ(text.text(), "");

    ASSERT_TRUE(ui::testing::typeText(text, "明天见\n"));
    auto sent = service().sent(kSend);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "content"), "明天见");
    EXPECT_EQ(text.text(), "") << "the sent line leaves the bar at once";
    ASSERT_TRUE(service().answerLatest(kSend, answer({ 2 }, R"("lastId":"2")")));
    settle();
    EXPECT_EQ(text.text(), "");
    EXPECT_TRUE(text.isFirstResponder()) << "the next message can be typed at once";
    EXPECT_EQ(bar->textView()->returnKeyType(), ui::ReturnKeyType::Send);
}

TEST_F(MessageChatViewControllerTest, PictureIsUploadedAsTypeFourThenSentWithItsAddress)
{
    auto page = openWithHistory({ 1 }, "");
    page->inputView()->setText("作品");
    auto item = DataItem::fromDictionary({ { "text", "作品" } });
    item->setObject(DataBytes { 0xFF, 0xD8, 0xFF }, "imageData");
    page->autoHeightInputView(*page->inputView(), item);
    auto uploads = service().sent("upload/getImageUrl");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(field(uploads[0], "type"), "4");
    ASSERT_TRUE(service().answerLatest("upload/getImageUrl",
        DataResult::fromJSONString(
            R"({"result":true,"detailinfo":{"imgUrl":"http://127.0.0.1/p.png","thumbnailUrl":"t"}})")));
    settle();
    auto sent = service().sent(kSend);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "imgUrls"), "http://127.0.0.1/p.png");
    EXPECT_EQ(field(sent[0], "content"), "作品");
    EXPECT_EQ(field(sent[0], "contentType"), "1");
}

TEST_F(MessageChatViewControllerTest, FailedPictureUploadSendsNothing)
{
    auto page = openWithHistory({ 1 }, "");
    auto item = DataItem::create();
    item->setObject(DataBytes { 1, 2, 3 }, "imageData");
    page->autoHeightInputView(*page->inputView(), item);
    ASSERT_TRUE(service().answerLatest("upload/getImageUrl", failure("图片太大")));
    settle();
    EXPECT_TRUE(service().sent(kSend).empty());
    EXPECT_EQ(testing_support::shownTip(), "图片太大");
}

struct SendCase {
    const char* name;
    std::int32_t contentType;
    const char* seconds;
};

class FailedSendTest : public MessageChatViewControllerTest, public ::testing::WithParamInterface<SendCase> { };

// A failed send shows the message, frees the slot and keeps the typed text;
// the list stays loading until the next answer is merged.
TEST_P(FailedSendTest, FailedSendShowsTheMessageKeepsTheTextAndFreesTheSlot)
{
    const auto& c = GetParam();
    auto page = openWithHistory({ 1 }, "");
    DataItemPtr item;
    page->inputView()->setText("晚上好");
    if (c.contentType == MessageChatViewController::kContentTypeText) {
        item = DataItem::fromDictionary({ { "text", "晚上好" } });
    } else {
        item = DataItem::fromDictionary({ { "contentType", std::int64_t(c.contentType) },
            { "contentUrl", "http://127.0.0.1/media/clip" }, { "seconds", c.seconds } });
    }
    page->autoHeightInputView(*page->inputView(), item);
    auto first = service().sent(kSend);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(field(first[0], "contentType"), std::to_string(c.contentType));
    ASSERT_TRUE(service().answerLatest(kSend, failure("网络不给力")));
    settle();
    EXPECT_EQ(testing_support::shownTip(), "网络不给力");
    EXPECT_FALSE(page->slotBusy());
    EXPECT_EQ(page->section()->sectionStatus(), SectionDataStatusLoading);
    EXPECT_EQ(shownIds(*page), std::vector<int>({ 1 })) << "nothing is added for the failed message";
    EXPECT_EQ(page->section()->listData()->getItemsCount(), 1u);
    EXPECT_EQ(page->inputView()->text(), "晚上好") << "the typed text is kept";
    advance(1.0);
    EXPECT_EQ(service().sent(kSend).size(), 1u) << "a failed send is not retried";

    page->inputView()->submitData();
    ASSERT_EQ(service().sent(kSend).size(), 2u) << "the next send goes out at once";
    ASSERT_TRUE(service().answerLatest(kSend, answer({ 2 }, R"("lastId":"2")")));
    settle();
    EXPECT_EQ(shownIds(*page), std::vector<int>({ 1, 2 }));
    EXPECT_EQ(page->section()->sectionStatus(), SectionDataStatusLoaded);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailedSendTest,
    ::testing::Values(SendCase { "text", MessageChatViewController::kContentTypeText, "" },
        SendCase { "voice", MessageChatViewController::kContentTypeVoice, "7" },
        SendCase { "video", MessageChatViewController::kContentTypeVideo, "0" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageChatViewControllerTest, SendWaitsForThePollInFlight)
{
    freeTime("0:00", "23:59");
    auto page = openWithHistory({ 1 }, "");
    advance(MessageChatViewController::kPollSeconds);
    ASSERT_EQ(service().sent(kNew).size(), 1u);
    page->inputView()->setText("排队");
    page->inputView()->submitData();
    advance(0.35);
    EXPECT_TRUE(service().sent(kSend).empty()) << "retrying every 0.1 s while the poll is out";
    ASSERT_TRUE(service().answerLatest(kNew, answer({ 2 }, R"("lastId":"2")")));
    settle();
    advance(MessageChatViewController::kSendRetrySeconds + 0.01);
    auto sent = service().sent(kSend);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "lastId"), "2");
}

// Lines typed and sent while a request is out each keep the text they had
// when sent and go out one after another in that order, however the answers
// come: a poll in flight, a slow send, a picture still uploading, a line
// that fails (typed back into the bar, ahead of what was typed since).
TEST_F(MessageChatViewControllerTest, LinesSentWhileARequestIsOutKeepTheirTextAndOrder)
{
    freeTime("0:00", "23:59");
    auto page = openWithHistory({ 1 }, "");
    auto& text = *page->inputView()->textView();
    ASSERT_TRUE(ui::testing::tap(text));
    advance(MessageChatViewController::kPollSeconds);
    ASSERT_EQ(service().sent(kNew).size(), 1u);

    ASSERT_TRUE(ui::testing::typeText(text, "第一行\n"));
    EXPECT_EQ(text.text(), "");
    ASSERT_TRUE(ui::testing::typeText(text, "第二行\n"));
    auto picture = DataItem::fromDictionary({ { "text", "" } });
    picture->setObject(DataBytes { 0xFF, 0xD8, 0xFF }, "imageData");
    page->autoHeightInputView(*page->inputView(), picture);
    ASSERT_TRUE(ui::testing::typeText(text, "第三行\n"));
    ASSERT_TRUE(ui::testing::typeText(text, "第四行\n"));
    ASSERT_TRUE(ui::testing::typeText(text, "还在打字"));
    advance(0.35);
    EXPECT_TRUE(service().sent(kSend).empty()) << "all wait behind the poll";

    ASSERT_TRUE(service().answerLatest(kNew, answer({}, R"("lastId":"")")));
    settle();
    advance(MessageChatViewController::kSendRetrySeconds + 0.01);
    ASSERT_EQ(service().sent(kSend).size(), 1u) << "one at a time";
    advance(1.0);
    ASSERT_EQ(service().sent(kSend).size(), 1u);
    ASSERT_TRUE(service().answerLatest(kSend, answer({ 2 }, R"("lastId":"2")")));
    settle();
    ASSERT_EQ(service().sent(kSend).size(), 2u) << "the next goes out when the answer is in";
    ASSERT_TRUE(service().answerLatest(kSend, answer({ 3 }, R"("lastId":"3")")));
    settle();
    advance(1.0);
    EXPECT_EQ(service().sent(kSend).size(), 2u) << "the lines after the picture wait for its upload";
    ASSERT_TRUE(service().answerLatest("upload/getImageUrl",
        DataResult::fromJSONString(R"({"result":true,"detailinfo":{"imgUrl":"http://127.0.0.1/p.png"}})")));
    settle();
    ASSERT_EQ(service().sent(kSend).size(), 3u);
    ASSERT_TRUE(service().answerLatest(kSend, answer({ 4 }, R"("lastId":"4")")));
    settle();
    ASSERT_EQ(service().sent(kSend).size(), 4u);
    ASSERT_TRUE(service().answerLatest(kSend, failure("网络不给力")));
    settle();
    ASSERT_EQ(service().sent(kSend).size(), 5u) << "a failed line does not hold back the next";
    EXPECT_EQ(text.text(), "第三行\n还在打字") << "the failed line is typed back, ahead of the new text";
    ASSERT_TRUE(service().answerLatest(kSend, answer({ 5 }, R"("lastId":"5")")));
    settle();
    EXPECT_EQ(text.text(), "第三行\n还在打字") << "an answer never wipes what is typed";

    const auto sent = service().sent(kSend);
    const std::vector<std::string> contents { "第一行", "第二行", "", "第三行", "第四行" };
    ASSERT_EQ(sent.size(), contents.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(field(sent[i], "content"), contents[i]) << "send " << i;
        EXPECT_EQ(field(sent[i], "imgUrls"), i == 2 ? "http://127.0.0.1/p.png" : "<none>") << "send " << i;
        EXPECT_EQ(field(sent[i], "lastId"), std::to_string(i + 1 - (i == 4 ? 1 : 0))) << "send " << i;
    }
    EXPECT_EQ(shownIds(*page), std::vector<int>({ 1, 2, 3, 4, 5 }));
    EXPECT_FALSE(page->slotBusy());
}

// What the user sent goes out even when the chat is left before it could:
// a text waiting behind the poll, a picture still uploading, and a send
// already out, whose answer is no longer merged but still tells the
// messages tab. The page goes at once; its conversation is let go once the
// last of them is answered, and the chat opened again shows the line sent.
TEST_F(MessageChatViewControllerTest, WhatWasSentGoesOutWhenTheChatClosesFirst)
{
    enum class Moment { QueuedBehindThePoll, PictureUploading, SendOut };
    struct Case {
        const char* name;
        Moment moment;
    };
    const Case cases[] = {
        { "queued behind the poll", Moment::QueuedBehindThePoll },
        { "picture uploading", Moment::PictureUploading },
        { "send out", Moment::SendOut },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clear();
        freeTime("0:00", "23:59");
        std::weak_ptr<MessageChatViewController> weak;
        std::weak_ptr<ChatConversation> conversation;
        int notified = 0;
        auto token = env().notificationCenter().addObserver(
            MessageChatViewController::kNotify, nullptr, [&](const os::Notification&) { ++notified; });
        {
            auto page = openWithHistory({ 1 }, "");
            weak = page;
            conversation = page->conversation();
            page->inputView()->setText("放学见");
            if (c.moment == Moment::QueuedBehindThePoll) {
                advance(MessageChatViewController::kPollSeconds);
                ASSERT_EQ(service().sent(kNew).size(), 1u);
                page->inputView()->submitData();
            } else if (c.moment == Moment::PictureUploading) {
                auto item = DataItem::create();
                item->setObject(DataBytes { 0xFF, 0xD8, 0xFF }, "imageData");
                page->autoHeightInputView(*page->inputView(), item);
                ASSERT_EQ(service().sent("upload/getImageUrl").size(), 1u);
            } else {
                page->inputView()->submitData();
                ASSERT_EQ(service().sent(kSend).size(), 1u);
            }
            if (c.moment != Moment::SendOut)
                EXPECT_TRUE(service().sent(kSend).empty());
            page->closeViewController(false);
        }
        settle();
        if (c.moment == Moment::PictureUploading) {
            ASSERT_TRUE(service().answerLatest("upload/getImageUrl",
                DataResult::fromJSONString(R"({"result":true,"detailinfo":{"imgUrl":"http://127.0.0.1/p.png"}})")));
            settle();
        }
        advance(MessageChatViewController::kSendRetrySeconds + 0.01);
        auto sent = service().sent(kSend);
        ASSERT_EQ(sent.size(), 1u) << "the message goes out once";
        EXPECT_EQ(field(sent[0], "content"), "放学见");
        EXPECT_EQ(
            field(sent[0], "imgUrls"), c.moment == Moment::PictureUploading ? "http://127.0.0.1/p.png" : "<none>");
        EXPECT_TRUE(weak.expired()) << "the closed page is let go at once";
        EXPECT_FALSE(conversation.expired()) << "its conversation waits for the send";
        EXPECT_EQ(
            DataDbType::coreType(ChatConversation::kStoreType)->getDataItemArray("10002/9101")->getString(0), "放学见")
            << "kept in the store until the service took it";
        ASSERT_TRUE(service().answerLatest(kSend, answer({ 2 }, R"("lastId":"2")")));
        settle();
        EXPECT_EQ(notified, 1);
        EXPECT_TRUE(conversation.expired()) << "and is let go once it is answered";
        EXPECT_EQ(DataDbType::coreType(ChatConversation::kStoreType)->getDataItemArray("10002/9101"), nullptr);
        advance(10);
        EXPECT_EQ(service().sent(kNew).size(), c.moment == Moment::QueuedBehindThePoll ? 1u : 0u)
            << "a closed page polls no more";

        auto again = openGroup();
        ASSERT_TRUE(service().answerLatest(kHistory, answer({ 1, 2 }, R"("lastId":"2")")));
        settle();
        EXPECT_EQ(shownIds(*again), std::vector<int>({ 1, 2 })) << "the chat opened again shows it sent";
        EXPECT_EQ(again->inputView()->text(), "") << "nothing is offered again";
        again->closeViewController(false);
        settle();
    }
}

// A line the service did not take is never lost: failed after the chat
// closed, or left in the bar when the chat closed, it is kept in the store
// (the conversation itself is gone, as after a restart) and offered again in
// the bar when the chat opens; it is sent only when the user sends it.
TEST_F(MessageChatViewControllerTest, LinesNotTakenAreOfferedAgainWhenTheChatOpens)
{
    struct Case {
        const char* name;
        bool failAfterClose;
        const char* offered;
    };
    const Case cases[] = {
        { "send failed after the chat closed", true, "放学见" },
        { "line left in the bar", false, "还没发" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clear();
        std::weak_ptr<ChatConversation> conversation;
        {
            auto page = openWithHistory({ 1 }, "");
            conversation = page->conversation();
            page->inputView()->setText(c.offered);
            if (c.failAfterClose) {
                page->inputView()->submitData();
                ASSERT_EQ(service().sent(kSend).size(), 1u);
            }
            page->closeViewController(false);
        }
        settle();
        if (c.failAfterClose)
            ASSERT_TRUE(service().answerLatest(kSend, failure("网络不给力")));
        settle();
        EXPECT_TRUE(conversation.expired());

        auto again = openWithHistory({ 1 }, "");
        EXPECT_EQ(again->inputView()->text(), c.offered);
        EXPECT_EQ(service().sent(kSend).size(), c.failAfterClose ? 1u : 0u) << "nothing goes out by itself";
        again->inputView()->submitData();
        auto sent = service().sent(kSend);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(field(sent.back(), "content"), c.offered);
        ASSERT_TRUE(service().answerLatest(kSend, answer({ 2 }, R"("lastId":"2")")));
        settle();
        again->closeViewController(false);
        settle();
        EXPECT_EQ(DataDbType::coreType(ChatConversation::kStoreType)->getDataItemArray("10002/9101"), nullptr)
            << "sent, so no longer kept";
    }
}

// A first page that takes longer than a moment shows a spinner, never a
// blank page; the answer (or its failure) takes it away.
TEST_F(MessageChatViewControllerTest, AFirstPageThatTakesLongShowsItsSpinner)
{
    for (bool fails : { false, true }) {
        SCOPED_TRACE(fails ? "failed" : "answered");
        service().clear();
        navigation();
        auto page = MessageChatViewController::openGroupChat(shownPage(), "9101", "一年级(1)班家长群");
        settle();
        EXPECT_FALSE(page->spinner() && page->spinner()->isAnimating()) << "not at once";
        advance(MessageChatViewController::kSpinnerDelay + 0.1);
        ASSERT_TRUE(page->spinner());
        EXPECT_TRUE(page->spinner()->isAnimating());
        EXPECT_FALSE(page->spinner()->isHidden());
        ASSERT_TRUE(service().answerLatest(kHistory, fails ? failure("网络不给力") : answer({ 1 }, R"("lastId":"1")")));
        settle();
        EXPECT_FALSE(page->spinner()->isAnimating());
        EXPECT_TRUE(page->spinner()->isHidden());
        page->closeViewController(false);
        settle();
    }
}

TEST_F(MessageChatViewControllerTest, PrivateChatWithOneselfIsRefused)
{
    navigation();
    auto before = navigation()->viewControllers().size();
    EXPECT_EQ(MessageChatViewController::openPrivateChat(shownPage(), kMe, "我"), nullptr);
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), before);
    EXPECT_EQ(testing_support::shownTip(), "不能跟自己聊天");
}

TEST_F(MessageChatViewControllerTest, PrivateChatBecomesAGroupChatWhenTheServerNamesThePair)
{
    auto page = openWith([] { return MessageChatViewController::openPrivateChat(shownPage(), "10003", "陈老师"); });
    EXPECT_FALSE(page->inputView()->canSpeak());
    EXPECT_FALSE(page->titleView()->showIndicator());
    auto sent = service().sent(kHistory);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "chatUserId"), "10003");
    EXPECT_EQ(field(sent[0], "groupId"), "<none>");
    ASSERT_TRUE(service().answerLatest(kHistory, answer({ 5 }, R"("firstId":"","lastId":"5","userGroupId":"95001")")));
    settle();
    EXPECT_FALSE(page->isPrivateChat());
    EXPECT_TRUE(page->isGroupChat());
    EXPECT_EQ(page->chatId(), "95001");
    EXPECT_TRUE(page->inputView()->canSpeak());
    EXPECT_TRUE(page->titleView()->showIndicator());
    EXPECT_EQ(page->inputView()->groupId(), "95001");
    env().notificationCenter().post("RefreshMessageNotify");
    auto polls = service().sent(kNew);
    ASSERT_EQ(polls.size(), 1u);
    EXPECT_EQ(field(polls[0], "groupId"), "95001");
}

// Until the service names the pair's group, a private chat's poll asks the
// history for its newest page: each tick brings what arrived since, and the
// history cursor stays where the reader's own scrolling left it.
TEST_F(MessageChatViewControllerTest, PrivateChatPollsTheNewestPageUntilThePairIsNamed)
{
    freeTime("0:00", "23:59");
    auto page = openWith([] { return MessageChatViewController::openPrivateChat(shownPage(), "10003", "陈老师"); });
    ASSERT_TRUE(service().answerLatest(kHistory, answer(range(11, 20), R"("firstId":"11","lastId":"20")", true)));
    settle();
    for (int tick = 1; tick <= 3; ++tick) {
        SCOPED_TRACE(tick);
        advance(MessageChatViewController::kPollSeconds);
        auto sent = service().sent(kHistory);
        ASSERT_EQ(sent.size(), std::size_t(1 + tick)) << "every tick polls";
        EXPECT_EQ(field(sent.back(), "chatUserId"), "10003");
        EXPECT_EQ(field(sent.back(), "firstId"), "<none>") << "the newest page, not the one before the oldest held";
        const int newest = 20 + tick;
        ASSERT_TRUE(service().answerLatest(kHistory,
            answer(range(newest - 9, newest),
                R"("firstId":")" + std::to_string(newest - 9) + R"(","lastId":")" + std::to_string(newest) + R"(")",
                true)));
        settle();
    }
    EXPECT_EQ(shownIds(*page), range(11, 23));
    EXPECT_EQ(page->msgFirstId(), "11") << "older pages go on from the oldest message held";
    EXPECT_EQ(page->msgLastId(), "23");
    EXPECT_TRUE(hasLoadingRow(*page));
    EXPECT_TRUE(service().sent(kNew).empty());

    advance(MessageChatViewController::kPollSeconds);
    ASSERT_TRUE(
        service().answerLatest(kHistory, answer({ 23 }, R"("firstId":"23","lastId":"23","userGroupId":"95001")")));
    settle();
    EXPECT_TRUE(page->isGroupChat());
    advance(MessageChatViewController::kPollSeconds);
    auto polls = service().sent(kNew);
    ASSERT_EQ(polls.size(), 1u) << "a named pair polls for new messages of its group";
    EXPECT_EQ(field(polls[0], "groupId"), "95001");
    EXPECT_EQ(field(polls[0], "lastId"), "23");
}

// A failed poll shows nothing and leaves the loading row out until the next
// good answer brings it back; the newest messages stay where they were.
TEST_F(MessageChatViewControllerTest, FailedPollDropsTheLoadingRowUntilTheNextGoodAnswer)
{
    freeTime("0:00", "23:59");
    auto page = openWithHistory(range(11, 20), "11", true);
    auto& list = *page->listView();
    ASSERT_TRUE(hasLoadingRow(*page));
    ASSERT_NEAR(list.contentOffsetBottom(), 0, 0.5);

    advance(MessageChatViewController::kPollSeconds);
    ASSERT_TRUE(service().answerLatest(kNew, failure("网络不给力")));
    settle();
    EXPECT_FALSE(hasLoadingRow(*page));
    EXPECT_EQ(shownIds(*page), range(11, 20));
    EXPECT_NEAR(list.contentOffsetBottom(), 0, 0.5);
    EXPECT_EQ(page->section()->sectionStatus(), SectionDataStatusLoaded);
    list.setContentOffset({ 0, 0 });
    list.scrollViewDidEndDecelerating(list);
    EXPECT_EQ(service().sent(kHistory).size(), 1u) << "scrolling up asks for nothing meanwhile";
    EXPECT_TRUE(page->isPolling());

    advance(MessageChatViewController::kPollSeconds);
    ASSERT_EQ(service().sent(kNew).size(), 2u);
    ASSERT_TRUE(service().answerLatest(kNew, answer({}, "")));
    settle();
    EXPECT_TRUE(hasLoadingRow(*page));
    list.setContentOffset({ 0, 0 });
    list.scrollViewDidEndDecelerating(list);
    EXPECT_EQ(service().sent(kHistory).size(), 2u) << "older messages load again";
}

TEST_F(MessageChatViewControllerTest, ClassChatTeacherFilterButton)
{
    auto page = openWith(
        [] { return MessageChatViewController::openClassGroupChat(shownPage(), "9101", "一年级(1)班家长群"); });
    ASSERT_TRUE(service().answerLatest(kHistory, answer({ 1, 2 }, R"("firstId":"","lastId":"2","flag":1)")));
    settle();
    EXPECT_EQ(rightTitle(*page), "只看老师");
    page->toggleSeeAllMessage();
    EXPECT_TRUE(page->onlySeeTeacher());
    EXPECT_EQ(rightTitle(*page), "查看全部");
    auto sent = service().sent(kHistory);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(field(sent[1], "type"), "1");
    EXPECT_EQ(field(sent[1], "firstId"), "<none>") << "a filter starts again from the newest page";
    EXPECT_TRUE(shownIds(*page).empty());
}

TEST_F(MessageChatViewControllerTest, GroupNameOfTheServerNeverRetitlesAChatInsideAClassGroup)
{
    auto page = openWith([] { return MessageChatViewController::openChatInClassGroup(shownPage(), "9201", "教研组"); });
    ASSERT_TRUE(
        service().answerLatest(kHistory, answer({ 1 }, R"("firstId":"","lastId":"1","groupName":"服务器的名字")")));
    settle();
    EXPECT_EQ(page->titleView()->title(), "教研组");
}

TEST_F(MessageChatViewControllerTest, ClosingLeavesTheRunOfChatPagesThatLedHere)
{
    auto base = navigation()->viewControllers().size();
    auto first = openGroup("9101");
    auto second = openGroup("9201");
    ASSERT_EQ(navigation()->viewControllers().size(), base + 2);
    second->closeViewController(false);
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), base) << "both chats leave, back to the page below them";
    EXPECT_FALSE(second->isPolling());
}

// The lowest chat of the stack decides where closing returns, even with
// another page between it and the chat being closed.
TEST_F(MessageChatViewControllerTest, ClosingReturnsBelowTheLowestChatPageOfTheStack)
{
    auto base = navigation()->viewControllers().size();
    auto first = openGroup("9101");
    navigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    auto second = openGroup("9201");
    ASSERT_EQ(navigation()->viewControllers().size(), base + 3);
    second->closeViewController(false);
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), base) << "back to the page below the first chat";
}

TEST_F(MessageChatViewControllerTest, FailedHistoryShowsTheMessageAndChangesNothingElse)
{
    auto page = openWith(
        [] { return MessageChatViewController::openClassGroupChat(shownPage(), "9101", "一年级(1)班家长群"); });
    ASSERT_TRUE(service().answerLatest(kHistory, failure("服务器繁忙")));
    settle();
    EXPECT_EQ(testing_support::shownTip(), "服务器繁忙");
    EXPECT_EQ(page->section()->sectionStatus(), SectionDataStatusLoading) << "loading until the next merge";
    EXPECT_FALSE(page->navigationItem().rightBarButtonItem()->isEnabled());
    EXPECT_TRUE(page->section()->listData()->getItemsCount() == 0);
}

// The recorder as the tests drive it: its page is a plain page.
class ScriptedVideoRecorder : public media::ShortVideoRecorder {
public:
    std::shared_ptr<ui::ViewController> createRecordViewController(const Settings& given) override
    {
        settings = given;
        return std::make_shared<ui::ViewController>();
    }
    Settings settings;
};

TEST_F(MessageChatViewControllerTest, RecordedShortVideoIsUploadedAndSentAsAVideo)
{
    AppSettings::current().apiBase = "http://127.0.0.1:8123";
    services::PhotoAlbum::shared()->setFolder(root() + "/album");
    os::file::makeDirectories(root() + "/album");
    std::shared_ptr<ScriptedVideoRecorder> recorder;
    media::ShortVideoRecorder::setFactory([&] {
        recorder = std::make_shared<ScriptedVideoRecorder>();
        return recorder;
    });
    auto page = openWithHistory({ 1 }, "");
    page->inputView()->sendPhoto();
    ASSERT_TRUE(page->inputView()->photoSheet());
    EXPECT_EQ(page->inputView()->photoSheet()->buttonTitleAtIndex(2), "拍摄短视频");
    page->inputView()->clickedButtonAtIndex(*page->inputView()->photoSheet(), 2);
    page->inputView()->photoSheet()->dismissWithClickedButtonIndex(2, false);
    settle();
    ASSERT_TRUE(recorder);
    EXPECT_EQ(recorder->settings.minDuration, 3.0);
    EXPECT_EQ(recorder->settings.maxDuration, 60.0);
    EXPECT_EQ(recorder->settings.bitRate, 800000);

    auto savedBefore = services::PhotoAlbum::shared()->savedFiles().size();
    const std::string clip = root() + "/clip.mp4";
    ASSERT_TRUE(os::file::writeAtomically(clip, "mp4 bytes"));
    recorder->finish(clip, "");
    settle();
    advance(kAnimationSeconds);
    auto sent = service().sent(kSend);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "contentType"), "3");
    EXPECT_EQ(field(sent[0], "seconds"), "0");
    EXPECT_EQ(field(sent[0], "content").rfind("http://127.0.0.1:8123/media/", 0), 0u);
    EXPECT_EQ(services::PhotoAlbum::shared()->savedFiles().size(), savedBefore + 1) << "the clip joins the album";
}

// A conversation too long to measure at once: the bubbles near the screen
// have their exact heights, the others an estimate until they come near.
class LongConversationTest : public MessageChatViewControllerTest {
protected:
    // Where each shown message sits on the screen.
    static std::map<const DataItem*, double> onScreen(ChatListView& list)
    {
        std::map<const DataItem*, double> out;
        for (auto ip : list.indexPathsForVisibleRows()) {
            if (auto item = list.dataOfIndexPath(ip))
                out[item.get()] = list.rectForRowAtIndexPath(ip).y() - list.contentOffset().y;
        }
        return out;
    }

    // The shown messages moved by `by` points on the screen (0: not at all).
    static void expectMovedBy(const std::map<const DataItem*, double>& before,
        const std::map<const DataItem*, double>& after, double by, const std::string& when)
    {
        int kept = 0;
        for (auto& [item, y] : before) {
            auto now = after.find(item);
            if (now == after.end())
                continue;
            ++kept;
            EXPECT_NEAR(now->second, y + by, 0.01) << when;
        }
        EXPECT_GT(kept, 0) << when;
    }

    // Every shown bubble is measured and exactly as tall as its message.
    static void expectShownBubblesExact(ChatListView& list)
    {
        for (auto ip : list.indexPathsForVisibleRows()) {
            auto item = list.dataOfIndexPath(ip);
            if (!item || !ChatDetailCellSelector::isBubble(*item))
                continue;
            EXPECT_TRUE(list.isRowHeightMeasured(ip)) << ip.row;
            EXPECT_DOUBLE_EQ(list.rectForRowAtIndexPath(ip).height(),
                ChatDetailBaseCell::heightForItem(*item, list.bounds().size.width))
                << ip.row;
        }
    }

    // The newest row ends exactly at the bottom of the list.
    static void expectAtTheTrueLastRow(ChatListView& list)
    {
        int last = list.numberOfRowsInSection(0) - 1;
        ASSERT_TRUE(list.cellForRowAtIndexPath({ 0, last }));
        EXPECT_NEAR(
            list.rectForRowAtIndexPath({ 0, last }).maxY(), list.contentOffset().y + list.bounds().height(), 0.01);
        EXPECT_NEAR(list.contentOffsetBottom(), 0, 0.01);
    }
};

TEST_F(LongConversationTest, OpensAtTheTrueLastMessageMeasuringOnlyTheRowsNearTheScreen)
{
    auto page = openWithHistory(range(101, 500), "101", true);
    auto& list = *page->listView();
    list.layoutIfNeeded();
    expectAtTheTrueLastRow(list);
    expectShownBubblesExact(list);
    EXPECT_FALSE(list.isRowHeightMeasured({ 0, 200 })) << "far from the screen: an estimate";
}

TEST_F(LongConversationTest, ScrollingUpMeasuresRowsWithoutMovingTheShownMessages)
{
    auto page = openWithHistory(range(101, 500), "101", true);
    auto& list = *page->listView();
    list.layoutIfNeeded();
    for (int step = 0; step < 40; ++step) {
        auto before = onScreen(list);
        list.setContentOffset({ 0, list.contentOffset().y - 120 });
        list.layoutIfNeeded();
        expectMovedBy(before, onScreen(list), 120, "step " + std::to_string(step));
        expectShownBubblesExact(list);
    }
}

TEST_F(LongConversationTest, OlderPageKeepsTheShownMessagesInPlace)
{
    auto page = openWithHistory(range(101, 500), "101", true);
    auto& list = *page->listView();
    list.layoutIfNeeded();
    list.setContentOffset({ 0, 0 });
    list.layoutIfNeeded();
    auto before = onScreen(list);
    list.scrollViewDidEndDecelerating(list);
    ASSERT_EQ(service().sent(kHistory).size(), 2u);
    ASSERT_TRUE(service().answerLatest(kHistory, answer(range(1, 100), R"("firstId":"1","lastId":"100")", true)));
    settle();
    list.layoutIfNeeded();
    EXPECT_EQ(shownIds(*page), range(1, 500));
    expectMovedBy(before, onScreen(list), 0, "after the older page");
    expectShownBubblesExact(list);
}

TEST_F(LongConversationTest, PollInsertsRowsKeepingWhatWasMeasuredAndTheReadersPlace)
{
    freeTime("0:00", "23:59");
    auto page = openWithHistory(range(101, 500), "101", true);
    auto& list = *page->listView();
    list.layoutIfNeeded();
    const double bottom = list.contentOffset().y;
    list.setContentOffset({ 0, bottom - 1500 });
    list.layoutIfNeeded();
    auto read = list.indexPathsForVisibleRows().front();
    list.setContentOffsetBottom(0);
    list.layoutIfNeeded();

    // At the bottom: the new messages come into view, the newest last.
    advance(MessageChatViewController::kPollSeconds);
    ASSERT_TRUE(service().answerLatest(kNew, answer({ 501, 502 }, R"("lastId":"502")", true)));
    settle();
    list.layoutIfNeeded();
    EXPECT_EQ(shownIds(*page).back(), 502);
    EXPECT_TRUE(list.isRowHeightMeasured(read)) << "rows read before are not measured again";
    expectAtTheTrueLastRow(list);
    expectShownBubblesExact(list);

    // Further up: a poll with messages brings the newest one into view too.
    list.setContentOffset({ 0, list.contentOffset().y - 1500 });
    list.layoutIfNeeded();
    advance(MessageChatViewController::kPollSeconds);
    ASSERT_TRUE(service().answerLatest(kNew, answer({ 503 }, R"("lastId":"503")", true)));
    settle();
    list.layoutIfNeeded();
    EXPECT_EQ(shownIds(*page).back(), 503);
    expectAtTheTrueLastRow(list);
    expectShownBubblesExact(list);
}

} // namespace
