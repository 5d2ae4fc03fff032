// Sending pictures to a group or to chosen members, the recipient picker's
// send-to-all rule, and quick send with its course group picker.

#include "shared/pages/chat/chatmultiphoto/ChatMultiSendTargetViewController.h"
#include "shared/pages/chat/chatmultiphoto/ChatSendMultiPhotoViewController.h"
#include "shared/pages/chat/chatmultiphoto/MessageSender.h"
#include "shared/pages/friendpicker/AddUserListView.h"
#include "teacher/pages/message/sendmsg/ChatClassPickerViewController.h"
#include "teacher/pages/message/sendmsg/ShortCutSendMsgViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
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

constexpr const char* kMembers = R"({"result":true,"detailinfo":{"name":"钢琴初级班"},"items":[
    {"userId":"20001","name":"李小雨妈妈","nickName":""},
    {"userId":"20002","name":"张小明爸爸","nickName":""},
    {"userId":"20003","name":"王小红妈妈","nickName":""}]})";

class GroupSendPagesTest : public testing_support::PageTest {
protected:
    GroupSendPagesTest()
    {
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token-2");
        UserInfo::setUserLogined(true);
    }
    ~GroupSendPagesTest() override
    {
        navigation()->popToRootViewController(false);
        settle();
        advance(3.0);
    }

    std::shared_ptr<ChatMultiSendTargetViewController> topPicker()
    {
        advance(kAnimationSeconds);
        return std::dynamic_pointer_cast<ChatMultiSendTargetViewController>(navigation()->topViewController());
    }
};

TEST_F(GroupSendPagesTest, PickerSendToAllRule)
{
    service().rescript("group/getGroupUserList", kMembers);
    auto picked = DataItemArray::create();
    picked->addObject(DataItem::fromDictionary({ { "id", "20002" } }));
    auto picker = openWith([&] {
        return ChatMultiSendTargetViewController::openWithGroupId(shownPage(), "9301", "钢琴初级班", picked, {});
    });
    settle();
    EXPECT_EQ(picker->title(), "选择-钢琴初级班");
    auto& list = *picker->listView();
    // Opened again with a member chosen: that member ticked, send-to-all not.
    EXPECT_EQ(list.pickedUserIdStr(), "20002");
    EXPECT_FALSE(picker->sendToAllNode()->getBool("checked"));
    EXPECT_EQ(picker->sendToAllNode()->getString("name"), "钢琴初级班-所有人");

    // Ticking send-to-all clears the members; it cannot be unticked alone.
    ASSERT_TRUE(uit::tapRow(list, 1, 0));
    EXPECT_TRUE(picker->sendToAllNode()->getBool("checked"));
    EXPECT_EQ(list.pickedUserNodes()->size(), 0u);
    ASSERT_TRUE(uit::tapRow(list, 1, 0));
    EXPECT_TRUE(picker->sendToAllNode()->getBool("checked"));
}

TEST_F(GroupSendPagesTest, MassSendToThreeChosenMembers)
{
    service().rescript("sns/getMass", R"({"result":true,"detailinfo":{"isMass":true}})");
    auto page
        = openWith([] { return ChatSendMultiPhotoViewController::openGroupSend(shownPage(), "9301", "钢琴初级班"); });
    settle();
    ASSERT_TRUE(page->haveMultiUserChatPermission());
    EXPECT_NE(uit::find<ui::Label>(*page->formView(), "钢琴初级班-所有人"), nullptr);

    // Without pictures nothing is sent.
    ASSERT_TRUE(uit::tapRightBar(*page));
    EXPECT_EQ(testing_support::shownTip(), "请至少选择一张图片");
    EXPECT_TRUE(service().sent("sns/sendMsg").empty());
    advance(3.0);

    service().rescript("group/getGroupUserList", kMembers);
    ASSERT_TRUE(uit::tapRow(*page->formView(), 1, 0));
    settle();
    auto picker = topPicker();
    ASSERT_TRUE(picker);
    for (int row = 0; row < 3; ++row)
        ASSERT_TRUE(uit::tapRow(*picker->listView(), 0, 1 + row));
    EXPECT_EQ(picker->listView()->pickedUserNodes()->size(), 3u);
    ASSERT_TRUE(uit::tapRightBar(*picker));
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_NE(uit::find<ui::Label>(*page->formView(), "已选3人"), nullptr);

    page->formData()->setString("http://img/a.jpg", "imgUrls");
    int notified = 0;
    auto token = os::Environment::current().notificationCenter().addObserver(
        ChatSendMultiPhotoViewController::kNotify, nullptr, [&](const os::Notification&) { ++notified; });
    service().rescript("sns/sendMsgToUser", R"({"result":true,"message":"发送成功"})");
    ASSERT_TRUE(uit::tapRightBar(*page));
    settle();
    auto sent = service().sent("sns/sendMsgToUser");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "ids"), "20001,20003,20002"); // letter order L, W, Z
    EXPECT_EQ(ScriptedService::field(sent[0], "imgUrls"), "http://img/a.jpg");
    EXPECT_EQ(notified, 1);
}

TEST_F(GroupSendPagesTest, MassSendWithoutTheRightGoesIntoTheGroup)
{
    service().rescript("sns/getMass", R"({"result":false,"message":"网络不给力"})");
    auto page
        = openWith([] { return ChatSendMultiPhotoViewController::openGroupSend(shownPage(), "9301", "钢琴初级班"); });
    settle();
    EXPECT_FALSE(page->formView());
    EXPECT_EQ(page->eventLoadingView()->errorLabel()->text(), "网络不给力");
    service().rescript("sns/getMass", R"({"result":true,"detailinfo":{"isMass":false}})");
    ASSERT_TRUE(uit::tap(*page->eventLoadingView()->reloadButton()));
    settle();
    ASSERT_TRUE(page->formView());
    EXPECT_EQ(uit::find<ui::Label>(*page->formView(), "发送给"), nullptr);
    page->formData()->setString("http://img/a.jpg", "imgUrls");
    service().rescript("sns/sendMsg", R"({"result":false,"message":"发送失败"})");
    ASSERT_TRUE(uit::tapRightBar(*page));
    settle();
    auto sent = service().sent("sns/sendMsg");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "groupId"), "9301");
    EXPECT_EQ(ScriptedService::field(sent[0], "contentType"), "1");
    EXPECT_EQ(ScriptedService::field(sent[0], "lastId"), "<none>");
    EXPECT_EQ(testing_support::shownTip(), "发送失败");
    EXPECT_EQ(navigation()->topViewController(), page);
}

TEST_F(GroupSendPagesTest, QuickSendTextNeedsATextThenARecipient)
{
    auto page = openWith([] { return ShortCutSendMsgViewController::openTextMsgSender(shownPage()); });
    EXPECT_EQ(page->title(), "发送文字");
    ASSERT_TRUE(uit::tapRightBar(*page));
    // The empty text stops the send before the recipient check.
    EXPECT_NE(testing_support::shownTip(), ShortCutSendMsgViewController::kNoTargetTip);
    EXPECT_TRUE(service().sent("recruit/getCourseList").empty());
    EXPECT_EQ(navigation()->topViewController(), page);
}

TEST_F(GroupSendPagesTest, QuickSendThroughTheCoursePickerReturnsToTheQuickSendPage)
{
    auto item = DataItem::fromDictionary({ { "imgUrl", "http://img/p.jpg" }, { "thumbnailUrl", "http://img/ps.jpg" } });
    auto page = openWith([&] { return ShortCutSendMsgViewController::openWidthImageItem(shownPage(), item); });
    EXPECT_EQ(page->title(), "发送图片");
    // The picture is there; only a recipient is missing.
    service().rescript("recruit/getCourseList",
        R"({"result":true,"totalcount":1,"items":[{"id":"501","title":"钢琴初级班","groupId":"9301"}]})");
    ASSERT_TRUE(uit::tapRightBar(*page));
    EXPECT_EQ(testing_support::shownTip(), ShortCutSendMsgViewController::kNoTargetTip);
    settle();
    advance(kAnimationSeconds);
    auto courses = std::dynamic_pointer_cast<ChatClassPickerViewController>(navigation()->topViewController());
    ASSERT_TRUE(courses);
    EXPECT_EQ(courses->title(), "发送给...");
    service().rescript("group/getGroupUserList", kMembers);
    ASSERT_TRUE(uit::tapRow(*courses->listView(), 0, 0));
    settle();
    auto picker = topPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->groupId(), "9301");
    ASSERT_TRUE(uit::tapRightBar(*picker));
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_EQ(page->groupId(), "9301");
    EXPECT_NE(uit::find<ui::Label>(*page->formView(), "钢琴初级班-所有人"), nullptr);

    service().rescript("sns/sendMsg", R"({"result":true,"message":"发送成功"})");
    ASSERT_TRUE(uit::tapRightBar(*page));
    settle();
    auto sent = service().sent("sns/sendMsg");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "groupId"), "9301");
    EXPECT_EQ(ScriptedService::field(sent[0], "imgUrls"), "http://img/p.jpg");
}

// Every send page goes through one sender: chosen users get "sns/sendMsgToUser"
// (the addresses only with pictures), nobody chosen sends into the group as a
// text message; a success tells the page's observers with the group and
// closes, a failure keeps the page.
TEST_F(GroupSendPagesTest, OneSenderForEveryRecipientPictureAndAnswer)
{
    struct Case {
        const char* ids;
        const char* imgUrls;
        bool ok;
        const char* path;
        const char* sentPictures;
    };
    const Case cases[] = {
        { "20001,20003", "http://img/a.jpg", true, "sns/sendMsgToUser", "http://img/a.jpg" },
        { "20001", "", true, "sns/sendMsgToUser", "<none>" },
        { "20001", "http://img/a.jpg", false, "sns/sendMsgToUser", "http://img/a.jpg" },
        { "", "http://img/a.jpg,http://img/b.jpg", true, "sns/sendMsg", "http://img/a.jpg,http://img/b.jpg" },
        { "", "", true, "sns/sendMsg", "<none>" },
        { "", "http://img/a.jpg", false, "sns/sendMsg", "http://img/a.jpg" },
    };
    service().rescript("sns/getMass", R"({"result":true,"detailinfo":{"isMass":true}})");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " ids=" + c.ids + " pictures=" + c.imgUrls + (c.ok ? " ok" : " refused"));
        service().clear();
        service().rescript(
            c.path, c.ok ? R"({"result":true,"message":"发送成功"})" : R"({"result":false,"message":"发送失败"})");
        auto page = openWith(
            [] { return ChatSendMultiPhotoViewController::openGroupSend(shownPage(), "9301", "钢琴初级班"); });
        settle();
        std::string notifiedGroup = "<none>";
        auto token = os::Environment::current().notificationCenter().addObserver(
            "SendTestNotify", nullptr, [&](const os::Notification& n) {
                auto info = std::any_cast<DataItemPtr>(n.userInfo);
                notifiedGroup = info ? info->getString("groupId") : "";
            });
        MessageSender::sendFromPage(*page, "SendTestNotify", { c.ids, "9301" }, "周五停课", c.imgUrls);
        EXPECT_EQ(testing_support::shownTip(), "发送中...");
        settle();
        auto sent = service().sent(c.path);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(ScriptedService::field(sent[0], "content"), "周五停课");
        EXPECT_EQ(ScriptedService::field(sent[0], "imgUrls"), c.sentPictures);
        if (*c.ids) {
            EXPECT_EQ(ScriptedService::field(sent[0], "ids"), c.ids);
            EXPECT_TRUE(service().sent("sns/sendMsg").empty());
        } else {
            EXPECT_EQ(ScriptedService::field(sent[0], "groupId"), "9301");
            EXPECT_EQ(ScriptedService::field(sent[0], "contentType"), "1");
            EXPECT_EQ(ScriptedService::field(sent[0], "lastId"), "<none>");
            EXPECT_TRUE(service().sent("sns/sendMsgToUser").empty());
        }
        EXPECT_EQ(testing_support::shownTip(), c.ok ? "发送成功" : "发送失败");
        EXPECT_EQ(notifiedGroup, c.ok ? "9301" : "<none>");
        advance(kAnimationSeconds);
        EXPECT_EQ(navigation()->topViewController() == page, !c.ok);
        navigation()->popToRootViewController(false);
        settle();
        advance(3.0);
    }
}

} // namespace
