// The contacts home: the two tabs and their lazy lists, the empty texts, row
// taps, the bar button's menu, and reloading after a friend or remark change.

#include "teacher/pages/newMine/contacts/AddressBookViewController.h"
#include "teacher/pages/newMine/contacts/ContactsListCell.h"
#include "teacher/pages/newMine/contacts/ContactsParentGroupCell.h"
#include "teacher/pages/newMine/contacts/ContactsViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/pages/contacts/ContactDetailViewController.h"
#include "shared/pages/contacts/ContactFriendsViewController.h"
#include "shared/view/TabSliderItem.h"
#include "shared/view/TabSliderView.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <string>

namespace {

using testing_support::ScriptedService;
using namespace testing_support::demo;

constexpr const char* kFriendList = "group/getFriendList";
constexpr const char* kGroupList = "group/getMyGroupList";

class AddressBookViewControllerTest : public testing_support::PageTest {
protected:
    AddressBookViewControllerTest() { signIn(kTeacherWangPhone); }

    ~AddressBookViewControllerTest() override
    {
        navigation()->popToRootViewController(false);
        settle();
        advance(3.0);
    }

    std::shared_ptr<AddressBookViewController> openHome()
    {
        auto page = openWith([] { return AddressBookViewController::openAddressBookViewController(shownPage()); });
        settle();
        return page;
    }

    void tapTab(AddressBookViewController& page, int index)
    {
        ASSERT_TRUE(ui::testing::tap(*page.tabSliderView()->tabViewArr()[std::size_t(index)]));
        settle();
    }

    std::shared_ptr<DataTableCell> cellAt(ListView& list, int row)
    {
        list.layoutIfNeeded();
        return std::dynamic_pointer_cast<DataTableCell>(list.cellForRowAtIndexPath({ 0, row }));
    }
};

TEST_F(AddressBookViewControllerTest, TheFriendsTabLoadsFirstAndTheGroupsTabOnlyWhenChosen)
{
    service().reply(kFriendList, R"({"result":true,"items":[{"id":"10003","name":"陈嘉怡","nickName":"陈老师"}]})");
    service().reply(kGroupList, R"({"result":true,"items":[{"id":"9201","name":"一年级教研组"}]})");
    auto page = openHome();
    EXPECT_EQ(page->title(), "通讯录");
    EXPECT_EQ(page->tabSliderView()->titleArr(), (std::vector<std::string> { "好友", "我的群" }));
    EXPECT_EQ(service().sent(kFriendList).size(), 1u);
    EXPECT_TRUE(service().sent(kGroupList).empty());
    EXPECT_FALSE(page->listView2());
    EXPECT_GE(page->listView1()->frame().minY(), page->tabSliderView()->frame().maxY());

    tapTab(*page, 1);
    EXPECT_EQ(service().sent(kGroupList).size(), 1u);
    EXPECT_TRUE(page->listView1()->isHidden());
    EXPECT_FALSE(page->listView2()->isHidden());
    tapTab(*page, 0);
    tapTab(*page, 1);
    EXPECT_EQ(service().sent(kFriendList).size(), 1u) << "switching tabs reloads nothing";
    EXPECT_EQ(service().sent(kGroupList).size(), 1u);
}

TEST_F(AddressBookViewControllerTest, EmptyRepliesShowEachTabsTextUnlessTheServerSaysSomething)
{
    service().reply(kFriendList, R"({"result":true,"items":[]})");
    service().reply(kGroupList, R"({"result":true,"items":[],"message":"群列表维护中"})");
    auto page = openHome();
    EXPECT_TRUE(ui::testing::find<ui::Label>(*page->listView1(), AddressBookViewController::kNoFriendsText));
    tapTab(*page, 1);
    EXPECT_TRUE(ui::testing::find<ui::Label>(*page->listView2(), "群列表维护中"));

    service().unscript(kGroupList);
    service().reply(kGroupList, R"({"result":true,"items":[]})");
    page->listView2()->dataOfSection(0)->refreshData();
    settle();
    EXPECT_TRUE(ui::testing::find<ui::Label>(*page->listView2(), AddressBookViewController::kNoGroupsText));
}

TEST_F(AddressBookViewControllerTest, AFriendOpensTheProfileAndALongNameKeepsTheNicknameInView)
{
    service().reply(kFriendList,
        R"({"result":true,"items":[{"id":"20001","name":"王秀兰王秀兰王秀兰王秀兰王秀兰王秀兰王秀兰王秀兰","nickName":"小雨妈妈"},)"
        R"({"id":"99","ContactsFamilyGroupCellFlag":true}]})");
    auto page = openHome();
    auto cell = std::dynamic_pointer_cast<ContactsListCell>(cellAt(*page->listView1(), 0));
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    EXPECT_LE(cell->nameLabel()->frame().size.width, ContactsListCell::kNameMaxWidth);
    EXPECT_GT(cell->nickNameLabel()->frame().size.width, 0);
    EXPECT_LE(cell->nickNameLabel()->frame().maxX(), page->listView1()->frame().size.width - 10 + 0.5);
    EXPECT_GE(cell->nickNameLabel()->frame().minX(), cell->nameLabel()->frame().maxX());
    EXPECT_TRUE(std::dynamic_pointer_cast<ContactsParentGroupCell>(cellAt(*page->listView1(), 1)))
        << "the server's family-group flag picks the entry row";

    service().reply("group/getFriendInfo", R"({"result":true,"detailinfo":{"nickName":"李小雨妈妈","isFriend":1}})");
    ASSERT_TRUE(ui::testing::tap(*cell));
    settle();
    advance(kAnimationSeconds);
    ASSERT_TRUE(std::dynamic_pointer_cast<ContactDetailViewController>(navigation()->topViewController()));
    EXPECT_EQ(ScriptedService::field(service().sent("group/getFriendInfo")[0], "id"), "20001");
}

TEST_F(AddressBookViewControllerTest, AFriendAddedOrARemarkChangedReloadsBothListsOnceOnReturn)
{
    service().reply(kFriendList, R"({"result":true,"items":[{"id":"10003","name":"陈嘉怡"}]})");
    service().reply(kGroupList, R"({"result":true,"items":[{"id":"9201","name":"一年级教研组"}]})");
    auto page = openHome();
    tapTab(*page, 1);
    auto profile = openWith([] { return ContactDetailViewController::openContactDetail(shownPage(), "10003"); });
    os::Environment::current().notificationCenter().post(ContactDetailViewController::kAddressBookAddListNotify);
    os::Environment::current().notificationCenter().post(ContactDetailViewController::kNotify);
    EXPECT_TRUE(page->needRefreshListView());
    navigation()->popViewController(false);
    settle();
    EXPECT_EQ(service().sent(kFriendList).size(), 2u);
    EXPECT_EQ(service().sent(kGroupList).size(), 2u);
    EXPECT_FALSE(page->needRefreshListView());
    static_cast<ui::ViewController&>(*page).viewWillAppear(false);
    settle();
    EXPECT_EQ(service().sent(kFriendList).size(), 2u) << "once only";
}

TEST_F(AddressBookViewControllerTest, TheBarButtonOffersAGroupChatAddingFriendsAndCancel)
{
    service().reply(kFriendList, R"({"result":true,"items":[]})");
    auto page = openHome();
    auto item = page->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item && item->customView());
    ASSERT_TRUE(ui::testing::tap(*item->customView()));
    settle();
    auto alert = page->menuAlert();
    ASSERT_TRUE(alert && alert->isVisible());
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "");
    ASSERT_EQ(alert->numberOfButtons(), 3);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "发起群聊");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "添加好友");
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "取消");

    ASSERT_TRUE(ui::testing::tap(*alert->buttonAtIndex(2)));
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), page) << "cancel opens nothing";

    ASSERT_TRUE(ui::testing::tap(*item->customView()));
    settle();
    ASSERT_TRUE(ui::testing::tap(*page->menuAlert()->buttonAtIndex(1)));
    settle();
    advance(kAnimationSeconds);
    auto menu = std::dynamic_pointer_cast<ContactsViewController>(navigation()->topViewController());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "联系人");
    auto row = cellAt(*menu->listView(), 0);
    ASSERT_TRUE(row);
    EXPECT_TRUE(ui::testing::find<ui::Label>(*row, "添加手机联系人"));
    service().unscript(kFriendList);
    service().reply(kFriendList, R"({"result":true,"items":[]})");
    ASSERT_TRUE(ui::testing::tap(*row));
    settle();
    advance(kAnimationSeconds);
    EXPECT_TRUE(std::dynamic_pointer_cast<ContactFriendsViewController>(navigation()->topViewController()));
}

} // namespace
