// The friend pickers for a new group chat and for adding members: the
// counter button, ticking, creating and adding (members already in the
// group refused), the no-friends row and reloading after an invitation.
// What a picker opens lands on its own stack, even when another page was
// put in front of it while its request was out.

#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/chat/chatgroup/AddUserToGroupViewController.h"
#include "shared/pages/chat/chatgroup/ChatGroupHomeViewController.h"
#include "shared/pages/chat/chatgroup/CreateMessageGroupViewController.h"
#include "shared/pages/chat/chatgroup/GroupManagerUserView.h"
#include "shared/pages/chat/chatgroup/GroupUserListCell.h"
#include "shared/pages/friendpicker/AddUserListView.h"
#include "shared/pages/friendpicker/AddUserToGroupEmptyCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/UIViewController+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/util/UserInfo.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

namespace {

using testing_support::ScriptedService;
namespace uit = ui::testing;

constexpr const char* kFriends = "group/getFriendList";
constexpr const char* kFriendsReply = R"({"result":true,"totalcount":3,"items":[
    {"id":"10003","name":"陈老师","nickName":"","headImgUrl":""},
    {"id":"20001","name":"李小雨妈妈","nickName":"","headImgUrl":""},
    {"id":"10004","name":"赵医生","nickName":"","headImgUrl":""}]})";

class FriendPickerPagesTest : public testing_support::PageTest {
protected:
    FriendPickerPagesTest()
    {
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token-2");
        UserInfo::setUserLogined(true);
    }
    ~FriendPickerPagesTest() override
    {
        navigation()->popToRootViewController(false);
        settle();
        advance(3.0);
    }

    // Taps the row of the person with that id through the table.
    static bool tapPerson(AddUserListView& list, const std::string& id)
    {
        list.layoutIfNeeded();
        for (int s = 0; s < list.dataOfSectionCount(); ++s) {
            auto rows = list.dataOfSection(s)->listData();
            for (std::size_t r = 0; r < rows->getItemsCount(); ++r) {
                if (rows->getItem(r)->getString("id") == id)
                    return uit::tapRow(list, int(r), s);
            }
        }
        return false;
    }

    static std::shared_ptr<ui::BarButtonItem> rightButton(ui::ViewController& page)
    {
        return page.navigationItem().rightBarButtonItem();
    }
    static std::string rightTitle(ui::ViewController& page)
    {
        auto button = rightButton(page);
        return button ? uit::text(button->customView().get()) : std::string();
    }
};

TEST_F(FriendPickerPagesTest, CreatingAGroupChatWithTwoTickedFriends)
{
    service().reply(kFriends, kFriendsReply);
    auto page = open<CreateMessageGroupViewController>();
    settle();
    EXPECT_EQ(page->title(), "好友列表");
    ASSERT_EQ(page->listView()->allUserCount(), 3);
    // The button first shows at the first tick; unticking leaves it at 0, disabled.
    EXPECT_FALSE(rightButton(*page));

    ASSERT_TRUE(tapPerson(*page->listView(), "10003"));
    EXPECT_EQ(rightTitle(*page), "发起群聊(1)");
    ASSERT_TRUE(tapPerson(*page->listView(), "10003"));
    EXPECT_EQ(rightTitle(*page), "发起群聊(0)");
    EXPECT_FALSE(rightButton(*page)->isEnabled());
    ASSERT_TRUE(tapPerson(*page->listView(), "10003"));
    ASSERT_TRUE(tapPerson(*page->listView(), "20001"));
    EXPECT_EQ(rightTitle(*page), "发起群聊(2)");
    EXPECT_TRUE(rightButton(*page)->isEnabled());
    ASSERT_TRUE(tapPerson(*page->listView(), "20001"));
    EXPECT_EQ(rightTitle(*page), "发起群聊(1)");
    ASSERT_TRUE(tapPerson(*page->listView(), "20001"));

    service().reply("group/createGroup", R"({"result":true,"message":"创建成功","detailinfo":{"id":"93001"}})");
    service().reply("sns/getMsgList", R"({"result":true,"detailinfo":{},"items":[]})");
    ASSERT_TRUE(uit::tap(*rightButton(*page)->customView()));
    settle();
    auto sent = service().sent("group/createGroup");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "groupUserId"), "10003,20001");
    advance(kAnimationSeconds);
    auto chat = std::dynamic_pointer_cast<MessageChatViewController>(navigation()->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->chatId(), "93001");
    EXPECT_EQ(chat->chatName(), "未命名");
    // The picker stays beneath the chat.
    auto& stack = navigation()->viewControllers();
    EXPECT_EQ(stack[stack.size() - 2], page);
}

// A page presented over the picker while "group/createGroup" is out (a
// notice, another stack) is the frontmost page when the reply comes: the new
// chat still opens on the picker's stack, and the page in front is left alone.
TEST_F(FriendPickerPagesTest, AGroupCreatedUnderAnotherPageOpensItsChatOnThePickersStack)
{
    struct FrontPage : BaseViewController {
        std::string className() const override { return "FrontPage"; }
    };
    service().reply(kFriends, kFriendsReply);
    auto page = open<CreateMessageGroupViewController>();
    settle();
    ASSERT_TRUE(tapPerson(*page->listView(), "10003"));
    ASSERT_TRUE(uit::tap(*rightButton(*page)->customView()));
    settle();
    ASSERT_EQ(service().sent("group/createGroup").size(), 1u);

    auto front = BaseViewController::create<FrontPage>();
    ASSERT_TRUE(UIViewControllerORV::presentInNewNavigation(page, front, false));
    advance(kAnimationSeconds);
    ASSERT_EQ(ControllerPresenter::frontmostPage(), front);
    const auto frontStack = front->navigationController()->viewControllers();

    service().reply("sns/getMsgList", R"({"result":true,"detailinfo":{},"items":[]})");
    ASSERT_TRUE(service().answerLatest("group/createGroup",
        DataResult::fromJSONString(R"({"result":true,"message":"创建成功","detailinfo":{"id":"93002"}})")));
    settle();
    advance(kAnimationSeconds);

    auto chat = std::dynamic_pointer_cast<MessageChatViewController>(page->navigationController()->topViewController());
    ASSERT_TRUE(chat) << "the chat is pushed onto the picker's stack";
    EXPECT_EQ(chat->chatId(), "93002");
    EXPECT_EQ(front->navigationController()->viewControllers(), frontStack) << "the page in front keeps its stack";
    page->dismissViewController(false);
    advance(kAnimationSeconds);
}

TEST_F(FriendPickerPagesTest, FailedCreationKeepsTheTicks)
{
    service().reply(kFriends, kFriendsReply);
    auto page = open<CreateMessageGroupViewController>();
    settle();
    ASSERT_TRUE(tapPerson(*page->listView(), "10004"));
    service().reply("group/createGroup", R"({"result":false,"message":"群成员不能为空"})");
    ASSERT_TRUE(uit::tap(*rightButton(*page)->customView()));
    settle();
    EXPECT_EQ(testing_support::shownTip(), "群成员不能为空");
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_EQ(page->listView()->pickedUserIdStr(), "10004");
}

TEST_F(FriendPickerPagesTest, NoFriendsShowsTheInvitationRowAndNoButton)
{
    service().reply(kFriends, R"({"result":true,"items":[]})");
    auto page = open<CreateMessageGroupViewController>();
    settle();
    EXPECT_FALSE(rightButton(*page));
    page->listView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<AddUserToGroupEmptyCell>(page->listView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->messageLabel()->text(), "你当前还没有好友。\n点击下面的按钮可以邀请好友。");
    EXPECT_EQ(uit::text(cell->inviteButton().get()), "邀请好友");
    // A tap beside the button is the row's own: the list does not load again.
    std::size_t before = service().sent(kFriends).size();
    ASSERT_TRUE(uit::tap(*cell, ui::Point { 5, cell->bounds().height() - 3 }));
    settle();
    EXPECT_EQ(service().sent(kFriends).size(), before);
}

TEST_F(FriendPickerPagesTest, AFailedLoadRetriesFromItsErrorRow)
{
    service().reply(kFriends, R"({"result":false,"message":"网络不给力"})");
    auto page = open<CreateMessageGroupViewController>();
    settle();
    EXPECT_EQ(page->listView()->allUserCount(), 0);
    EXPECT_FALSE(rightButton(*page));
    service().rescript(kFriends, kFriendsReply);
    page->listView()->layoutIfNeeded();
    auto row = page->listView()->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(row);
    ASSERT_TRUE(uit::tap(*row));
    settle();
    EXPECT_EQ(page->listView()->allUserCount(), 3);
}

TEST_F(FriendPickerPagesTest, AnInvitationReloadsTheFriendsOnTheNextAppearance)
{
    service().reply(kFriends, R"({"result":true,"items":[]})");
    auto page = open<CreateMessageGroupViewController>();
    settle();
    service().rescript(kFriends, kFriendsReply);
    os::Environment::current().notificationCenter().post("AddContactViewControllerNotify");
    EXPECT_TRUE(page->needRefreshListView());
    static_cast<ui::ViewController&>(*page).viewWillAppear(false);
    settle();
    EXPECT_FALSE(page->needRefreshListView());
    EXPECT_EQ(page->listView()->allUserCount(), 3);
}

TEST_F(FriendPickerPagesTest, AddingMembersRefusesThoseAlreadyInTheGroup)
{
    service().reply("group/getGroupUserList", R"({"result":true,"detailinfo":{"name":"教研组","type":1,"flag":1},
        "items":[{"userId":"10002","nickName":"王老师"},{"userId":"10003","nickName":"陈老师"}]})");
    auto home = openWith([] { return ChatGroupHomeViewController::openChatGroup(shownPage(), "9201", "教研组"); });
    settle();
    service().reply(kFriends, kFriendsReply);
    auto page = openWith([&] { return AddUserToGroupViewController::createWithParent(shownPage(), home); });
    settle();
    EXPECT_EQ(page->title(), "选择好友");
    EXPECT_EQ(rightTitle(*page), "确定(0)");
    EXPECT_FALSE(rightButton(*page)->isEnabled());

    ASSERT_TRUE(tapPerson(*page->listView(), "10003"));
    EXPECT_EQ(testing_support::shownTip(), AddUserToGroupViewController::kAlreadyMemberTip);
    EXPECT_EQ(page->listView()->pickedUserCount(), 0);
    ASSERT_TRUE(tapPerson(*page->listView(), "20001"));
    ASSERT_TRUE(tapPerson(*page->listView(), "10004"));
    EXPECT_EQ(rightTitle(*page), "确定(2)");

    int notified = 0;
    auto token = os::Environment::current().notificationCenter().addObserver(
        AddUserToGroupViewController::kNotify, nullptr, [&](const os::Notification&) { ++notified; });
    service().reply("group/addUser", R"({"result":true,"message":"添加成功","detailinfo":{}})");
    ASSERT_TRUE(uit::tap(*rightButton(*page)->customView()));
    settle();
    auto sent = service().sent("group/addUser");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "id"), "9201");
    EXPECT_EQ(ScriptedService::field(sent[0], "groupUserId"), "20001,10004");
    EXPECT_EQ(notified, 1);
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), home);
    // The settings page reloads its members when it shows again.
    EXPECT_FALSE(home->needRefreshListView()); // consumed by the appearance
    EXPECT_EQ(service().sent("group/getGroupUserList").size(), 2u);
}

// The settings page reloads its group into the list its grid already holds:
// the grid shows the members added, not the ones it held before.
TEST_F(FriendPickerPagesTest, MembersAddedShowInTheGridWhenTheSettingsPageComesBack)
{
    service().reply("group/getGroupUserList", R"({"result":true,"detailinfo":{"name":"教研组","type":1,"flag":1},
        "items":[{"userId":"10002","nickName":"王老师"},{"userId":"10003","nickName":"陈老师"}]})");
    auto home = openWith([] { return ChatGroupHomeViewController::openChatGroup(shownPage(), "9201", "教研组"); });
    settle();
    auto gridMembers = [&] {
        home->listView()->layoutIfNeeded();
        auto row = std::dynamic_pointer_cast<GroupUserListCell>(home->listView()->cellForRowAtIndexPath({ 0, 0 }));
        std::vector<std::string> ids;
        if (!row)
            return ids;
        const auto& members = row->gridView()->userItems();
        for (std::size_t i = 0; i < members->size(); ++i)
            ids.push_back(members->getItem(i)->getString("userId"));
        return ids;
    };
    ASSERT_EQ(gridMembers(), (std::vector<std::string> { "10002", "10003" }));

    service().reply(kFriends, kFriendsReply);
    auto page = openWith([&] { return AddUserToGroupViewController::createWithParent(shownPage(), home); });
    settle();
    ASSERT_TRUE(tapPerson(*page->listView(), "20001"));
    service().reply("group/addUser", R"({"result":true,"message":"添加成功","detailinfo":{}})");
    service().rescript("group/getGroupUserList", R"({"result":true,"detailinfo":{"name":"教研组","type":1,"flag":1},
        "items":[{"userId":"10002","nickName":"王老师"},{"userId":"10003","nickName":"陈老师"},
        {"userId":"20001","nickName":"李小雨妈妈"}]})");
    ASSERT_TRUE(uit::tap(*rightButton(*page)->customView()));
    settle();
    advance(kAnimationSeconds);
    settle();
    ASSERT_EQ(navigation()->topViewController(), home);
    ASSERT_EQ(service().sent("group/getGroupUserList").size(), 2u) << "reloaded on showing again";
    ASSERT_EQ(home->groupUsers()->size(), 3u);
    EXPECT_EQ(gridMembers(), (std::vector<std::string> { "10002", "10003", "20001" }));
    home->listView()->layoutIfNeeded();
    EXPECT_NE(uit::find<ui::Label>(*home->listView(), "李小雨妈妈"), nullptr);
}

} // namespace
