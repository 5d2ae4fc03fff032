// The app against a service whose network breaks: a proxy of the test's own
// stands between the app and the stand-in and delays, hangs, resets, cuts,
// answers a status of its own or the relogin reply, per request path. Each
// case drives a chat send through the real stack (the page, its
// conversation, libcurl over loopback) and checks what the user sees,
// whether the page can be left, and what is kept.

#include "shared/pages/chat/ChatConversation.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/chat/chatinput/AutoHeightInputView.h"
#include "teacher/pages/login/HomeLoginViewController.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/db/DataDbType.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/CommonHud.h"
#include "kit/tips/UIConfirmView.h"
#include "shared/util/UserInfo.h"
#include "standin/StandinServer.h"

#include "platform/os/Environment.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/KeyedDialog.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/DemoAccounts.h"
#include "support/FaultProxy.h"
#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <memory>
#include <string>

namespace {

using namespace testing_support;
using Fault = FaultProxy::Fault;

constexpr const char* kGroup = "9201"; // 一年级教研组, the headmaster's and 王老师's
constexpr const char* kSend = "sns/sendMsg";

int portOf(const std::string& base)
{
    return std::stoi(base.substr(base.rfind(':') + 1));
}

class FaultsEndToEndTest : public PageTest {
protected:
    FaultsEndToEndTest()
    {
        useStandin();
        proxy_ = std::make_unique<FaultProxy>(portOf(standin().baseUrl()));
        signIn(demo::kHeadmasterPhone);
        AppSettings::current().apiBase = proxy_->baseUrl();
        // A hung request ends within the test's patience.
        AppSettings::current().APP_CONNECT_TIMEOUT_SECONDS = 2;
    }

    ~FaultsEndToEndTest() override
    {
        proxy_->clear();
        if (auto nav = navigation(); nav->viewControllers().size() > 1)
            nav->popToRootViewController(false);
        settle();
        proxy_->stop();
    }

    std::shared_ptr<MessageChatViewController> openChat()
    {
        auto page
            = openWith([] { return MessageChatViewController::openGroupChat(shownPage(), kGroup, "一年级教研组"); });
        EXPECT_TRUE(waitFor([&] { return page->section() && page->section()->listData()->getItemsCount() > 0; }, 5));
        return page;
    }

    // The texts of the chat's rows.
    static std::vector<std::string> shownTexts(MessageChatViewController& page)
    {
        std::vector<std::string> texts;
        auto& rows = *page.section()->listData();
        for (std::size_t i = 0; i < rows.getItemsCount(); ++i)
            texts.push_back(rows.getItem(i)->getString("content"));
        return texts;
    }

    static bool shows(MessageChatViewController& page, const std::string& text)
    {
        auto texts = shownTexts(page);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // How many times the service holds `line` in the group.
    int heldByService(const std::string& line)
    {
        int n = 0;
        for (const auto& record : standin().recordsForTesting("chatMessages"))
            n += record->getString("groupId") == kGroup && record->getString("content") == line;
        return n;
    }

    static std::vector<std::string> kept()
    {
        std::vector<std::string> texts;
        auto stored
            = DataDbType::coreType(ChatConversation::kStoreType)->getDataItemArray("10001/" + std::string(kGroup));
        for (std::size_t i = 0; stored && i < stored->size(); ++i)
            texts.push_back(stored->getString(i));
        return texts;
    }

    std::unique_ptr<FaultProxy> proxy_;
};

// One case of the table: the fault on the send, and what must follow.
struct SendCase {
    const char* name;
    FaultProxy::Rule rule;
    // What the tip says once the send ended ("" for none).
    const char* tip;
    bool delivered; // the service took the line (once)
    bool typedBack; // the line is back in the bar, kept in the store
};

class FaultedSendTest : public FaultsEndToEndTest, public ::testing::WithParamInterface<SendCase> { };

TEST_P(FaultedSendTest, TheUserIsToldInChineseAndNothingTypedIsLost)
{
    const SendCase& c = GetParam();
    proxy_->add(c.rule);
    auto page = openChat();
    const std::string line = std::string("故障测试：") + c.name;
    page->inputView()->setText(line);
    page->inputView()->submitData();
    EXPECT_EQ(shownTip(), "发送中...");
    ASSERT_TRUE(waitFor([&] { return !page->slotBusy() && page->conversation()->sendsOwed() == 0; }, 10));

    EXPECT_EQ(shownTip(), c.tip);
    EXPECT_EQ(proxy_->count(kSend, c.rule.fault), c.rule.times < 0 ? 1 : c.rule.times);
    EXPECT_EQ(heldByService(line), c.delivered ? 1 : 0);
    EXPECT_EQ(shows(*page, line), c.delivered && !c.typedBack) << "shown as sent";
    EXPECT_EQ(page->inputView()->text(), c.typedBack ? line : "");
    EXPECT_EQ(kept(), c.typedBack ? std::vector<std::string> { line } : std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultedSendTest,
    ::testing::Values(SendCase { "delay", { kSend, Fault::Delay, 0, "", 1.0 }, "", true, false },
        SendCase { "reset", { kSend, Fault::Reset }, "网络连接中断，请重试", false, true },
        SendCase { "cut", { kSend, Fault::Cut }, "网络连接中断，请重试", true, true },
        SendCase { "hang", { kSend, Fault::Hang }, "请求超时，请稍后再试", false, true },
        SendCase {
            "status500", { kSend, Fault::Status, 500 }, "服务器暂时无法处理请求（500），请稍后再试", false, true },
        SendCase {
            "status404", { kSend, Fault::Status, 404 }, "服务器暂时无法处理请求（404），请稍后再试", false, true },
        SendCase { "busy429", { kSend, Fault::Status, 429, "Retry-After: 1\r\n", 0, 1 }, "", true, false },
        SendCase { "busy503", { kSend, Fault::Status, 503, "Retry-After: 1\r\n", 0, 1 }, "", true, false },
        SendCase { "busy503Twice", { kSend, Fault::Status, 503, "Retry-After: 1\r\n", 0, 2 },
            "服务器暂时无法处理请求（503），请稍后再试", false, true },
        SendCase { "busy503TooLong", { kSend, Fault::Status, 503, "Retry-After: 120\r\n", 0, 1 },
            "服务器暂时无法处理请求（503），请稍后再试", false, true }),
    [](const auto& info) { return std::string(info.param.name); });

// A send that hangs holds no one: Escape leaves the wait, the back button
// leaves the page through it, and the line still goes out or is kept.
TEST_F(FaultsEndToEndTest, AHungSendCanBeLeftByEscapeAndByBack)
{
    proxy_->add({ kSend, Fault::Hang });
    auto page = openChat();
    page->inputView()->setText("挂起的消息");
    page->inputView()->submitData();
    ASSERT_EQ(shownTip(), "发送中...");
    auto* dialog = ui::KeyedDialog::frontDialog();
    ASSERT_NE(dialog, nullptr) << "Escape reaches the wait";
    EXPECT_TRUE(dialog->pressCancelButton());
    EXPECT_EQ(shownTip(), "") << "Escape leaves the wait";

    page->conversationSending();
    ASSERT_EQ(shownTip(), "发送中...");
    auto back = page->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back && back->customView());
    ASSERT_TRUE(ui::testing::tap(*back->customView())) << "the back button is not under the wait";
    settle();
    advance(kAnimationSeconds);
    EXPECT_NE(navigation()->topViewController(), page);
    EXPECT_EQ(shownTip(), "");
    EXPECT_EQ(kept(), std::vector<std::string> { "挂起的消息" }) << "kept while it hangs";

    ASSERT_TRUE(waitFor([&] { return proxy_->count(kSend, Fault::Hang) == 1 && kept().size() == 1; }, 5));
    settle();
    page.reset();
    auto again = openChat();
    EXPECT_EQ(again->inputView()->text(), "挂起的消息") << "offered again once the send failed";
}

// The session ends under a send: the login page comes with nothing over it,
// and after signing in again the chat offers the line that did not go out.
TEST_F(FaultsEndToEndTest, AReloginReplyToASendLeavesNothingOverTheLoginPageAndKeepsTheLine)
{
    proxy_->add({ kSend, Fault::Relogin, 0, "", 0, 1 });
    auto page = openChat();
    page->inputView()->setText("会话过期前的一句");
    page->inputView()->submitData();
    ASSERT_TRUE(waitFor([&] { return !UserInfo::hasLogined(); }, 5));
    settle();
    advance(1);
    EXPECT_EQ(shownTip(), "") << "no wait over the login page";
    auto told = UIConfirmView::currentConfirm();
    ASSERT_NE(told, nullptr) << "the login page says why it came";
    EXPECT_EQ(told->message(), UserInfo::kReloginNotice);
    ASSERT_TRUE(ui::KeyedDialog::frontDialog() && ui::KeyedDialog::frontDialog()->pressCancelButton());
    settle();
    auto login = std::dynamic_pointer_cast<HomeLoginViewController>(shownPage());
    EXPECT_NE(login, nullptr) << "the login page is in front, with nothing over it";
    EXPECT_EQ(kept(), std::vector<std::string> { "会话过期前的一句" });
    EXPECT_FALSE(page->slotBusy());

    page.reset();
    AppSettings::current().apiBase = standin().baseUrl();
    signIn(demo::kHeadmasterPhone);
    AppSettings::current().apiBase = proxy_->baseUrl();
    auto again = openChat();
    EXPECT_EQ(again->inputView()->text(), "会话过期前的一句");
    again->inputView()->submitData();
    ASSERT_TRUE(waitFor([&] { return shows(*again, "会话过期前的一句"); }, 5));
    EXPECT_TRUE(kept().empty());
}

} // namespace
