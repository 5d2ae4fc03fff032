// The profile page: rows and the footer action by friendship, the header's
// fallbacks, row taps by position, the friend request and the remark popup.

#include "shared/pages/contacts/ContactDetailViewController.h"
#include "shared/pages/point/pointdetail/PointDetailViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/image/ImageMine.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/chat/chatinput/AutoHeightInputView.h"
#include "shared/view/InputPopupView.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <any>
#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;
using namespace testing_support::demo;

// Opens a contact's profile against scripted replies and checks what it shows, sends and
// announces. Most tests script the profile reply before opening, then tap the footer or a row and
// compare the request fields, the tip shown and the notifications collected by the fixture.
// Friendship decides the rows, so the same row index means different things for a friend and a
// stranger. One separate fixture runs the page against a service that keeps state, to follow a
// request through to a sent chat message.
constexpr const char* kFriendInfo = "group/getFriendInfo";
constexpr const char* kAddFriend = "group/addFriend";
constexpr const char* kUpdateFriendInfo = "group/updateFriendInfo";

std::string profileReply(bool isFriend, const std::string& nickName = "李小雨妈妈",
    const std::string& remark = "小雨妈妈", const std::string& headImgUrl = "")
{
    // Friendship is sent as the number 1 or 0, not as a JSON boolean. The strings are pasted in
    // unescaped, so they must not contain quotes or backslashes.
    return std::string(R"({"result":true,"detailinfo":{"nickName":")") + nickName + R"(","headImgUrl":")" + headImgUrl
        + R"(","remark":")" + remark + R"(","isFriend":)" + (isFriend ? "1" : "0") + "}}";
}

class ContactDetailViewControllerTest : public testing_support::PageTest {
protected:
    ContactDetailViewControllerTest()
    {
        signIn(kTeacherWangPhone);
        // The callback stores every notification it is given, and tests pick out theirs by name.
        // It captures this, so the token must be gone before the fixture's members are.
        tokens.push_back(os::Environment::current().notificationCenter().addObserver(
            "", nullptr, [this](const os::Notification& n) { posted.push_back(n); }));
    }

    ~ContactDetailViewControllerTest() override
    {
        // Observers go first, so nothing posted while the pages close reaches this fixture. The
        // pages are then removed without animation, and the clock runs on so that timed work ends
        // before the next test.
        tokens.clear();
        navigation()->popToRootViewController(false);
        settle();
        advance(3.0);
    }

    std::shared_ptr<ContactDetailViewController> openProfile(const std::string& reply)
    {
        // The reply is scripted before the page opens because the page asks for the profile on
        // opening. When this returns, the profile or its error is already shown.
        service().reply(kFriendInfo, reply);
        auto page = openWith([] { return ContactDetailViewController::openContactDetail(shownPage(), "20001"); });
        settle();
        return page;
    }

    std::vector<std::string> rowTitles(ContactDetailViewController& page)
    {
        std::vector<std::string> titles;
        auto rows = page.listView()->dataOfSection(0)->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
            titles.push_back(DataItemFormData::cellTitle(*rows->getItem(i)));
        return titles;
    }

    // Counts over the whole test and is never reset, so an unchanged number after an action means
    // that the action posted nothing.
    int postedCount(const std::string& name) const
    {
        int count = 0;
        for (const auto& n : posted)
            count += n.name == name;
        return count;
    }

    std::vector<os::Notification> posted;
    // Declared after posted and so destroyed before it, which keeps the list alive for as long as
    // an observer could write to it.
    std::vector<os::NotificationCenter::Token> tokens;
};

TEST_F(ContactDetailViewControllerTest, AFriendShowsTheRemarkRowAndThePrivateChatButton)
{
    auto page = openProfile(profileReply(true));
    ASSERT_EQ(service().sent(kFriendInfo).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kFriendInfo)[0], "id"), "20001");
    EXPECT_EQ(page->title(), "好友资料");
    // The remark comes first and moves the two links down by one. Row taps go by position, so the
    // points are row 1 here and row 0 for a stranger.
    EXPECT_EQ(rowTitles(*page), (std::vector<std::string> { "我的备注", "我的积分", "个人主页" }));
    EXPECT_EQ(DataItemFormData::cellValue(*page->listView()->dataOfSection(0)->listData()->getItem(0)), "小雨妈妈");
    EXPECT_EQ(page->nickNameLabel()->text(), "李小雨妈妈");
    ASSERT_TRUE(page->footerButton());
    EXPECT_EQ(ui::testing::text(page->footerButton().get()), "进入私聊");

    // The footer opens the private chat with the friend.
    service().reply("sns/getMsgList", R"({"result":true,"detailinfo":{"userGroupId":"95001"}})");
    ASSERT_TRUE(ui::testing::tap(*page->footerButton()));
    settle();
    // The chat is looked up on the navigation stack, so the push gets time to finish first.
    advance(kAnimationSeconds);
    auto chat = std::dynamic_pointer_cast<MessageChatViewController>(navigation()->topViewController());
    ASSERT_TRUE(chat);
    ASSERT_FALSE(service().sent("sns/getMsgList").empty());
    EXPECT_EQ(ScriptedService::field(service().sent("sns/getMsgList")[0], "chatUserId"), "20001");
}

TEST_F(ContactDetailViewControllerTest, AStrangerShowsTwoLinksAndTheFirstRowIsThePoints)
{
    auto page = openProfile(profileReply(false, "", "", ""));
    EXPECT_EQ(rowTitles(*page), (std::vector<std::string> { "我的积分", "个人主页" }));
    EXPECT_EQ(page->nickNameLabel()->text(), "Orvalis用户");
    EXPECT_EQ(page->headImageView()->image(), ImageMine::mine_baby_square_headpic_default());
    EXPECT_EQ(ui::testing::text(page->footerButton().get()), "添加好友");

    ASSERT_TRUE(tapRow(*page->listView(), 0));
    EXPECT_FALSE(page->remarkPopup()) << "the first row of a stranger is the points link, not the remark";
    settle();
    auto points = std::dynamic_pointer_cast<PointDetailViewController>(navigation()->topViewController());
    ASSERT_NE(points, nullptr) << "the contact's points history";
    // The points page has to be opened for the contact on show, so it carries the id the profile
    // was opened with.
    EXPECT_EQ(points->relateId(), "20001");
}

TEST_F(ContactDetailViewControllerTest, AFriendRequestSendsTheNicknameAndTheIdAndShowsTheMessage)
{
    auto page = openProfile(profileReply(false));
    service().reply(kAddFriend, R"({"result":true,"message":"好友请求已发送"})");
    ASSERT_TRUE(ui::testing::tap(*page->footerButton()));
    settle();
    ASSERT_EQ(service().sent(kAddFriend).size(), 1u);
    const auto sent = service().sent(kAddFriend)[0];
    EXPECT_EQ(ScriptedService::field(sent, "nickName"), "李小雨妈妈");
    EXPECT_EQ(ScriptedService::field(sent, "friendUserId"), "20001");
    EXPECT_EQ(ScriptedService::field(sent, "phone"), "<none>");
    EXPECT_EQ(testing_support::shownTip(), "好友请求已发送");
    // Posted once for the accepted request. The same count after the refusal below shows that the
    // refusal added none.
    EXPECT_EQ(postedCount(ContactDetailViewController::kAddressBookAddListNotify), 1);
    // The page is not changed by the reply.
    EXPECT_EQ(service().sent(kFriendInfo).size(), 1u);
    // A request that was sent does not make the two friends yet, so the button keeps offering to
    // add.
    EXPECT_EQ(ui::testing::text(page->footerButton().get()), "添加好友");

    // A refusal shows the server's message and tells nobody.
    service().rescript(kAddFriend, R"({"result":false,"message":"对方已是您的好友"})");
    ASSERT_TRUE(ui::testing::tap(*page->footerButton()));
    settle();
    EXPECT_EQ(testing_support::shownTip(), "对方已是您的好友");
    EXPECT_EQ(postedCount(ContactDetailViewController::kAddressBookAddListNotify), 1);
    EXPECT_EQ(service().sent(kFriendInfo).size(), 1u) << "a refused request reads nothing again";
}

// The same page against the stand-in, where a parent accepts at once.
class ContactChatStandinTest : public testing_support::PageTest {
protected:
    ContactChatStandinTest()
    {
        // Selected before signing in, so that the sign-in already goes to this service. Nothing is
        // scripted here, which is why the test waits for conditions instead of answering requests.
        useStandin();
        signIn(kTeacherWangPhone);
    }
};

TEST_F(ContactChatStandinTest, AnAcceptedFriendIsOfferedTheChatOnTheNextOpeningAndTheChatSends)
{
    // 刘欣怡妈妈, a parent of 王老师's class who is no friend yet.
    auto first = openWith([] { return ContactDetailViewController::openContactDetail(shownPage(), "20003"); });
    // There is no footer button until the profile has loaded, so its presence marks the end of the
    // load.
    ASSERT_TRUE(waitFor([&] { return first->footerButton() != nullptr; }));
    EXPECT_EQ(first->nickNameLabel()->text(), "刘欣怡妈妈");
    EXPECT_EQ(ui::testing::text(first->footerButton().get()), "添加好友");

    ASSERT_TRUE(ui::testing::tap(*first->footerButton()));
    ASSERT_TRUE(waitFor([&] { return !testing_support::shownTip().empty(); }));
    EXPECT_EQ(ui::testing::text(first->footerButton().get()), "添加好友") << "the page stays as it was";
    // The open page does not follow the friendship, so it is closed and the profile opened anew.
    // Closing without animation leaves no transition to wait for.
    first->closeViewController(false);
    settle();

    auto page = openWith([] { return ContactDetailViewController::openContactDetail(shownPage(), "20003"); });
    ASSERT_TRUE(waitFor([&] { return ui::testing::text(page->footerButton().get()) == "进入私聊"; }));
    EXPECT_EQ(page->listView()->dataOfSection(0)->listData()->getItemsCount(), 3u) << "the remark row joins";

    ASSERT_TRUE(ui::testing::tap(*page->footerButton()));
    settle();
    advance(kAnimationSeconds);
    auto chat = std::dynamic_pointer_cast<MessageChatViewController>(navigation()->topViewController());
    ASSERT_NE(chat, nullptr);
    // The service names the pair's conversation, and sending opens.
    ASSERT_TRUE(waitFor([&] { return !chat->isPrivateChat(); }, 5)) << testing_support::shownTip();
    // The chat starts out with the contact's own id. Once the service has named the conversation
    // the chat id is a different one, and the input accepts text.
    EXPECT_NE(chat->chatId(), "20003");
    EXPECT_TRUE(chat->inputView()->canSpeak());
    chat->inputView()->setText("欣怡妈妈您好，明天的体检请带上疫苗本。");
    chat->inputView()->submitData();
    // The input is emptied when the message has been sent, so this waits for the sending before
    // the rows are read.
    ASSERT_TRUE(waitFor([&] { return chat->inputView()->text().empty(); }, 5));
    auto rows = chat->section()->listData();
    // Checked first because the count is unsigned: with no rows, count - 1 below would wrap around
    // to a huge index.
    ASSERT_GT(rows->getItemsCount(), 0u);
    EXPECT_EQ(rows->getItem(rows->getItemsCount() - 1)->getString("content"), "欣怡妈妈您好，明天的体检请带上疫苗本。");
    // Writes a picture of the window for viewing; nothing is compared with it.
    ui::testing::renderPng(*window(), "chat-with-a-parent-from-the-profile");
}

TEST_F(ContactDetailViewControllerTest, TheRemarkPopupRefusesEmptyTextSendsBlanksAndUpdatesTheRowOnSuccess)
{
    auto page = openProfile(profileReply(true));
    ASSERT_TRUE(tapRow(*page->listView(), 0));
    auto popup = page->remarkPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title(), "修改好友备注");
    EXPECT_EQ(popup->inputPlaceholder(), "请输入好友备注");
    EXPECT_EQ(popup->inputText(), "小雨妈妈");

    popup->setInputText("");
    ASSERT_TRUE(ui::testing::tap(*popup->okButton()));
    settle();
    EXPECT_EQ(testing_support::shownTip(), "请输入好友备注");
    // The refusal happens on the page: no request is sent, and the popup stays open for another
    // try.
    EXPECT_TRUE(service().sent(kUpdateFriendInfo).empty());
    EXPECT_FALSE(popup->hasClose());

    // A failure leaves the popup open with the typed text.
    popup->setInputText("  ");
    service().reply(kUpdateFriendInfo, R"({"result":false,"message":"备注修改失败"})");
    ASSERT_TRUE(ui::testing::tap(*popup->okButton()));
    settle();
    ASSERT_EQ(service().sent(kUpdateFriendInfo).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kUpdateFriendInfo)[0], "remark"), "  ")
        << "blanks are sent as typed";
    EXPECT_EQ(ScriptedService::field(service().sent(kUpdateFriendInfo)[0], "id"), "20001");
    EXPECT_EQ(testing_support::shownTip(), "备注修改失败");
    EXPECT_FALSE(popup->hasClose());
    // A failed change is not announced, so other pages keep the remark they have.
    EXPECT_EQ(postedCount(ContactDetailViewController::kNotify), 0);

    popup->setInputText("班长妈妈");
    service().rescript(kUpdateFriendInfo, R"({"result":true,"message":"修改成功"})");
    ASSERT_TRUE(ui::testing::tap(*popup->okButton()));
    settle();
    EXPECT_EQ(testing_support::shownTip(), "修改成功");
    EXPECT_TRUE(popup->hasClose());
    // The row's own data is read, so the new remark has reached the list and not only the popup.
    EXPECT_EQ(DataItemFormData::cellValue(*page->listView()->dataOfSection(0)->listData()->getItem(0)), "班长妈妈");
    ASSERT_EQ(postedCount(ContactDetailViewController::kNotify), 1);
    for (const auto& n : posted) {
        // The list also holds notifications with other names. The count asserted above ensures
        // that exactly one passes this filter, so the checks below do run.
        if (n.name != ContactDetailViewController::kNotify)
            continue;
        EXPECT_EQ(n.sender, nullptr) << "posted with no object";
        EXPECT_FALSE(n.object.has_value());
        // any_cast by value throws when the content has another type, so a change of what is
        // posted fails the test here.
        auto record = std::any_cast<DataItemPtr>(n.userInfo);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->getString("remark"), "班长妈妈");
        // The record is the contact's profile with the new remark in it, not just the changed
        // field, so listeners can read the nickname as well.
        EXPECT_EQ(record->getString("nickName"), "李小雨妈妈");
    }
}

TEST_F(ContactDetailViewControllerTest, ALoadErrorShowsTheErrorRowAndATapAsksAgain)
{
    auto page = openProfile(R"({"result":false,"message":"用户不存在"})");
    // A failed load leaves no profile record behind. The message is shown as a row of the list,
    // which is why the retry below is a tap on row 0.
    EXPECT_FALSE(page->contactData());
    EXPECT_TRUE(ui::testing::find<ui::Label>(*page->listView(), "用户不存在"));
    // The new reply has to be in place before the tap, since the tap sends the second request at
    // once.
    service().rescript(kFriendInfo, profileReply(false));
    ASSERT_TRUE(tapRow(*page->listView(), 0));
    settle();
    EXPECT_EQ(service().sent(kFriendInfo).size(), 2u);
    EXPECT_EQ(rowTitles(*page), (std::vector<std::string> { "我的积分", "个人主页" }));
}

} // namespace
