// The messages tab: what it asks the service, its filter menu, its rows and
// what a tap on a row does.

#include "teacher/pages/message/MessageViewController.h"
#include "teacher/pages/coursemanager/orders/MineOrdersViewController.h"
#include "teacher/pages/message/MessageListCell.h"
#include "teacher/pages/message/square/SquareViewController.h"

#include "shared/pages/chat/MessageChatViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/pages/web/WebpageViewController.h"
#include "shared/util/UserInfo.h"
#include "shared/view/ArrowTitleView.h"

#include "platform/os/Environment.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "kit/controller/BCNavigationController.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <cmath>

namespace {

using testing_support::ScriptedService;
constexpr auto field = &ScriptedService::field;

// Both request helpers select by this name, so other calls to the service do not disturb the
// counts.
constexpr const char* kMsgHome = "sns/getMsgHome";

// Builds a successful reply by joining text, so the items must already be a valid JSON array. A
// negative total leaves the count out: "[]" alone gives {"result":true,"items":[]}, and a total of
// 50 adds "totalcount":50 before the items.
DataResultPtr rowsReply(const std::string& itemsJson, int totalCount = -1)
{
    std::string total = totalCount < 0 ? "" : R"("totalcount":)" + std::to_string(totalCount) + ",";
    return DataResult::fromJSONString(R"({"result":true,)" + total + R"("items":)" + itemsJson + "}");
}

// Holds the page and its stack, and stores a complete user before any page exists. Tests call show
// first, then answer the load it starts, because the fixture leaves that reply to them.
class MessageViewControllerTest : public testing_support::PageTest {
protected:
    MessageViewControllerTest()
    {
        auto user = DataItem::create();
        // The school id matters to the page's navigation bar: with a user item that lacks it, the
        // add button is missing.
        user->setString("3001", "schoolId");
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token-2");
        UserInfo::sharedUserInfo()->setUserItem(user);
    }

    void show()
    {
        page = BaseViewController::create<MessageViewController>();
        // The tab's page on a stack of the tab bar's own kind, with its bar.
        nav = BCNavigationController::create(page);
        window()->setRootViewController(nav);
        advance(1);
    }

    std::size_t requestCount() { return service().sent(kMsgHome).size(); }
    // Taking the last element needs a non-empty list, so call this only after at least one request
    // has been sent.
    ApiRequest lastRequest() { return service().sent(kMsgHome).back(); }

    void reappear()
    {
        // The page is made to disappear and then appear again. Each begin needs its matching end
        // before the next one starts, or the page would not go through both changes in full.
        page->beginAppearanceTransition(false, false);
        page->endAppearanceTransition();
        page->beginAppearanceTransition(true, false);
        page->endAppearanceTransition();
    }

    // Taps the menu entry titled `title` of the filter menu.
    void chooseFilter(const std::string& title)
    {
        // A fatal assertion in a helper ends the helper and not the test that called it, so the
        // calling test goes on and its own checks fail too.
        ASSERT_TRUE(ui::testing::tap(*page->titleView()));
        auto sheet = page->typeSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        // Entries are found by title rather than position, so the menu's order is free to change.
        // The cancel button is reached in the same way.
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i) == title) {
                ASSERT_TRUE(ui::testing::tap(*sheet->buttonAtIndex(i)));
                advance(1);
                return;
            }
        }
        FAIL() << "no menu entry " << title;
    }

    // Lays the list out first so that the cells reflect the latest reply. The result is null when
    // the row's cell is of another class, so callers check it before use.
    std::shared_ptr<MessageListCell> cellAt(int row)
    {
        page->listView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<MessageListCell>(page->listView()->cellForRowAtIndexPath({ 0, row }));
    }

    std::shared_ptr<MessageViewController> page;
    std::shared_ptr<ui::NavigationController> nav;
};

// A load still in progress absorbs later appearances; once it has been answered, the next
// appearance starts a new one.
TEST_F(MessageViewControllerTest, LoadsOnceAtFirstAndAgainOnEachLaterAppearance)
{
    show();
    ASSERT_EQ(requestCount(), 1u);
    ApiRequest first = lastRequest();
    // The unfiltered list is asked for by leaving the group type out, not by sending 0.
    EXPECT_EQ(field(first, "groupType"), "<none>");
    EXPECT_EQ(field(first, "userId"), "10002");
    EXPECT_EQ(field(first, "userToken"), "token-2");
    // Only the presence of the coordinates is checked; their values are left open.
    EXPECT_NE(field(first, "lat"), "<none>");
    EXPECT_NE(field(first, "lng"), "<none>");
    EXPECT_EQ(field(first, "pageno"), "<none>");
    EXPECT_EQ(page->title(), "全部消息");
    EXPECT_EQ(page->titleView()->title(), "全部消息");

    // Appearing while the first load runs asks nothing more.
    reappear();
    EXPECT_EQ(requestCount(), 1u);

    // Answering ends the first load. Without this the second reappearance would be ignored like
    // the one before it, and the count would stay at 1.
    ASSERT_TRUE(service().answerLatest(rowsReply(R"([{"groupType":1,"id":"9101","name":"一年级(1)班家长群"}])")));
    reappear();
    EXPECT_EQ(requestCount(), 2u);
}

// One choice in the menu has to change four things together: the stored type, the page title, the
// title view and the group type of the next request.
TEST_F(MessageViewControllerTest, FilterMenuSetsTypeTitleAndRequest)
{
    show();
    ASSERT_TRUE(service().answerLatest(rowsReply("[]")));
    struct Case {
        std::string entry;
        int msgType;
        std::string groupType;
    };
    // The page starts on type 0, so that entry comes last. Each entry then differs from the filter
    // shown before it, which matters because choosing the current filter sends nothing.
    const Case cases[] = {
        { "订单", -300, "-300" },
        { "系统", -100, "-100" },
        { "广场", -200, "-200" },
        { "私聊", 2, "2" },
        { "群聊", 1, "1" },
        { "全部消息", 0, "<none>" },
    };
    for (const Case& c : cases) {
        std::size_t before = requestCount();
        chooseFilter(c.entry);
        EXPECT_EQ(page->msgType(), c.msgType) << c.entry;
        EXPECT_EQ(page->title(), c.entry);
        EXPECT_EQ(page->titleView()->title(), c.entry);
        ASSERT_EQ(requestCount(), before + 1) << c.entry;
        EXPECT_EQ(field(lastRequest(), "groupType"), c.groupType) << c.entry;
        // Every load is answered before the next choice, so that no round starts with a request
        // still running.
        ASSERT_TRUE(service().answerLatest(rowsReply("[]")));
    }

    // The filter already shown, and the cancel button, ask nothing.
    std::size_t before = requestCount();
    chooseFilter("全部消息");
    chooseFilter("取消");
    EXPECT_EQ(requestCount(), before);
    EXPECT_EQ(page->msgType(), 0);
    // A type outside the table gets the order title as its fallback.
    EXPECT_EQ(MessageViewController::titleForMsgType(42), "订单");
}

// Six notifications, posted by name, must each cause exactly one new request. The count is taken
// afresh for every name, so a failure points to the one that was missed or handled twice.
TEST_F(MessageViewControllerTest, ReportedChangesRefreshTheList)
{
    show();
    ASSERT_TRUE(service().answerLatest(rowsReply("[]")));
    for (const char* name : { "RefreshMessageNotify", "ChangeGroupNameNotify", "MessageChatViewControllerNotify",
             "ShortCutSendMsgViewControllerNotify", "ChatGroupHomeViewControllerNotify",
             "ChatSendMultiPhotoViewControllerNotify" }) {
        std::size_t before = requestCount();
        env().notificationCenter().post(name);
        EXPECT_EQ(requestCount(), before + 1) << name;
        ASSERT_TRUE(service().answerLatest(rowsReply("[]")));
    }
}

// Four rows of different kinds are checked for colour and picture. The first then serves for exact
// text and layout, and the last, with its long text, for the taller row.
TEST_F(MessageViewControllerTest, RowsShowKindNameTextAndTime)
{
    show();
    // Two hundred characters are meant to need more than one line. They need no escaping, so they
    // can be spliced straight into the JSON.
    std::string longText(200, 'x');
    ASSERT_TRUE(service().answerLatest(rowsReply(R"([
        {"groupType":1,"id":"9101","name":"一年级(1)班家长群","content":"明天见","createDateStr":"08:12"},
        {"groupType":-200,"id":"9401","name":"广场","content":"x"},
        {"groupType":-100,"id":"9301","name":"系统消息","content":"x"},
        {"groupType":-300,"id":"9501","name":"订单","content":")"
        + longText + R"("}])")));

    struct Case {
        int row;
        ui::Color nameColour;
    };
    const Case cases[] = {
        { 0, ui::Color::black() },
        { 1, ui::Color::hex(0x008409) },
        { 2, ui::Color::blue() },
        { 3, ui::Color::red() },
    };
    for (const Case& c : cases) {
        auto cell = cellAt(c.row);
        ASSERT_TRUE(cell) << c.row;
        EXPECT_EQ(cell->nameLabel()->textColor(), c.nameColour) << c.row;
        // Without an address the row shows the default picture.
        EXPECT_TRUE(cell->headImageView()->image()) << c.row;
    }
    auto first = cellAt(0);
    EXPECT_EQ(first->nameLabel()->text(), "一年级(1)班家长群");
    EXPECT_EQ(first->contentLabel()->text(), "明天见");
    EXPECT_EQ(first->timeLabel()->text(), "08:12");
    double width = page->listView()->bounds().size.width;
    // The time label's right edge must lie 10 points inside the list's, whatever the list's width.
    EXPECT_NEAR(first->timeLabel()->frame().origin.x + first->timeLabel()->frame().size.width, width - 10, 1e-6);
    EXPECT_EQ(first->headImageView()->frame(), ui::Rect(10, 10, 50, 50));
    // Name and text sit centred together in the row.
    ui::Rect name = first->nameLabel()->frame();
    ui::Rect text = first->contentLabel()->frame();
    // The space above the name must equal the space below the text in a row of 70 points. If the
    // name began at 15, the text would have to end at 55.
    EXPECT_NEAR(name.origin.y - 0, 70 - (text.origin.y + text.size.height), 1e-6);

    // A short text keeps the 70-point row; a long one shows two lines.
    auto& list = *page->listView();
    EXPECT_DOUBLE_EQ(MessageListCell::heightForCell(list, { 0, 0 }), 70);
    // The long row's height is one line at size 14, 25 points of spacing and two lines at size 12,
    // rounded up. The check below also holds it to the 70-point minimum.
    double twoLines
        = std::ceil(StringLinesUtil::heightForLineNum(1, 14) + 25 + StringLinesUtil::heightForLineNum(2, 12));
    EXPECT_DOUBLE_EQ(MessageListCell::heightForCell(list, { 0, 3 }), std::max(twoLines, 70.0));
    EXPECT_EQ(cellAt(3)->contentLabel()->numberOfLines(), 2);
}

// The order of the rows in the reply is part of the test, because the loops address them by
// number: 0 to 3 are conversations, 4 the square, 5 an order, 6 to 8 notices that leave the stack
// alone, and 9 an in-app page.
TEST_F(MessageViewControllerTest, EveryRowTapClearsTheBadgeAndOpensByKind)
{
    show();
    ASSERT_TRUE(service().answerLatest(rowsReply(R"([
        {"groupType":1,"id":"9101","name":"班级群"},
        {"groupType":2,"id":"9102","name":"亲友群"},
        {"groupType":3,"id":"9201","name":"教研组"},
        {"id":"9202","name":"无类型"},
        {"groupType":-200,"id":"9401","name":"广场"},
        {"groupType":-300,"id":"9501","name":"订单"},
        {"groupType":-100,"id":"9301","name":"站外","linkUrl":"https://www.quillmere.example/notice"},
        {"groupType":-100,"id":"9302","name":"站外非网页","linkUrl":"file:///etc/passwd"},
        {"groupType":-100,"id":"9303","name":"空链接","inApp":true,"linkUrl":""},
        {"groupType":-100,"id":"9304","name":"站内","inApp":"true","linkUrl":"https://www.quillmere.example/1/html"}
    ])")));
    int badgeClears = 0;
    auto token = env().notificationCenter().addObserver(
        MessageViewController::kHiddenBadgeNotify, nullptr, [&](const os::Notification&) { ++badgeClears; });
    auto& opener = services::URLOpener::shared();

    // A finger on the first row reaches the same dispatch as the calls below.
    auto firstRow = cellAt(0);
    ASSERT_TRUE(firstRow);
    ASSERT_TRUE(ui::testing::tap(*firstRow));
    advance(1);
    EXPECT_EQ(badgeClears, 1);
    // Starting again from zero lets the loops expect row + 1 clears after each row, so one that is
    // missed or doubled shows up at once.
    badgeClears = 0;
    // The tap has opened a page, and the loop below needs the tab's page alone on the stack.
    nav->popToRootViewController(false);
    advance(1);

    // Group rows open their conversation of the right kind.
    struct Chat {
        const char* id;
        const char* title;
        bool classChat;
        bool familyChat;
    };
    // The last two rows, with type 3 and with no type at all, must both open as plain group chats,
    // being neither class nor family.
    const Chat chats[] = { { "9101", "班级群", true, false }, { "9102", "亲友群", false, true },
        { "9201", "教研组", false, false }, { "9202", "无类型", false, false } };
    for (int row = 0; row < 4; ++row) {
        page->selectedIndexPath(*page->listView(), { 0, row });
        advance(1);
        EXPECT_EQ(badgeClears, row + 1);
        auto chat = std::dynamic_pointer_cast<MessageChatViewController>(nav->topViewController());
        ASSERT_TRUE(chat) << row;
        EXPECT_EQ(chat->chatId(), chats[row].id);
        EXPECT_EQ(chat->chatName(), chats[row].title);
        EXPECT_EQ(chat->isClassChat(), chats[row].classChat);
        EXPECT_EQ(chat->isFamilyChat(), chats[row].familyChat);
        EXPECT_EQ(chat->isGroupChat(), !chats[row].classChat && !chats[row].familyChat);
        // Each conversation is closed before the next row is selected, so the size check can tell
        // that nothing else was left behind.
        chat->closeViewController(false);
        advance(1);
        EXPECT_EQ(nav->viewControllers().size(), 1u) << row;
    }

    // The square row opens the square; an order notice opens the orders of
    // its course; system notices that are not in-app pages leave the tab alone.
    constexpr int kSquareRow = 4;
    constexpr int kOrderRow = 5;
    // Row 9 is kept out of this loop because it leaves a web page on the stack, which would break
    // the size check at the end.
    for (int row = 4; row < 9; ++row) {
        page->selectedIndexPath(*page->listView(), { 0, row });
        advance(1);
        EXPECT_EQ(badgeClears, row + 1);
        if (row == kSquareRow) {
            auto square = std::dynamic_pointer_cast<SquareViewController>(nav->topViewController());
            ASSERT_TRUE(square);
            square->closeViewController(false);
            advance(1);
        }
        if (row == kOrderRow) {
            auto orders = std::dynamic_pointer_cast<MineOrdersViewController>(nav->topViewController());
            ASSERT_TRUE(orders);
            EXPECT_EQ(orders->courseId(), "9501");
            orders->closeViewController(false);
            advance(1);
        }
        EXPECT_EQ(nav->viewControllers().size(), 1u) << row;
    }
    // Comparing the whole list shows that the web link of row 6 was opened once, and that neither
    // the file address of row 7 nor the empty link of row 8 was passed on.
    EXPECT_EQ(opener.openedURLs(), std::vector<std::string> { "https://www.quillmere.example/notice" });

    // This row gives its in-app flag as the string "true" where row 8 has a real boolean, and it
    // must still count as set.
    page->selectedIndexPath(*page->listView(), { 0, 9 });
    advance(1);
    EXPECT_EQ(badgeClears, 10);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto web = std::dynamic_pointer_cast<WebpageViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    // The title is the general one for system messages, not the name in the row.
    EXPECT_EQ(web->title(), "系统消息");
    EXPECT_EQ(web->pageUrl(), "https://www.quillmere.example/1/html");
}

TEST_F(MessageViewControllerTest, AddButtonOnlyForAUserOfASchool)
{
    show();
    EXPECT_TRUE(page->navigationItem().rightBarButtonItem());

    // The new user item has no school id. A second page is created for it, and asking for its view
    // makes that page load and set up its bar under the changed user.
    UserInfo::sharedUserInfo()->setUserItem(DataItem::create());
    auto other = BaseViewController::create<MessageViewController>();
    other->view();
    EXPECT_FALSE(other->navigationItem().rightBarButtonItem());
}

// The list is treated as complete after one reply, which fits the first load sending no page
// number.
TEST_F(MessageViewControllerTest, AReplyNeverPromisesAnotherPage)
{
    show();
    // The reply claims 50 rows but brings two, which would normally mean that more pages follow.
    ASSERT_TRUE(service().answerLatest(rowsReply(R"([{"groupType":1,"id":"1"},{"groupType":1,"id":"2"}])", 50)));
    auto section = page->listView()->dataOfSection(0);
    EXPECT_EQ(section->listData()->getItemsCount(), 2u);
    EXPECT_FALSE(section->hasNextPage());
    std::size_t before = requestCount();
    // Asking for the next page directly must also send nothing, so the rule does not depend on
    // callers checking hasNextPage first.
    section->loadDataforNextPage();
    EXPECT_EQ(requestCount(), before);
}

} // namespace
