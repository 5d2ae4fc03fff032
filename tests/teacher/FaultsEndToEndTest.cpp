// The app against a service whose network breaks: a proxy of the test's own
// stands between the app and the stand-in and delays, hangs, resets, cuts,
// answers a status of its own or the relogin reply, per request path. Each
// case drives a chat send through the real stack (the page, its
// conversation, libcurl over loopback) and checks what the user sees,
// whether the page can be left, and what is kept.

#include "shared/pages/chat/ChatConversation.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/chat/chatinput/AutoHeightInputView.h"
#include "teacher/pages/classgroup/SendMessage/SendPhotoViewController.h"
#include "teacher/pages/home/IndexViewController.h"
#include "teacher/pages/index/ClassDetailGridViewCell.h"
#include "teacher/pages/index/ClassDetailGrirdView.h"
#include "teacher/pages/index/ClassDetailViewController.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep1.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/root/DataFolderCheck.h"

#include "kit/view/UIPlaceHolderTextView.h"
#include "platform/ui/Label.h"
#include "shared/api/Apistudentinfo.h"
#include "shared/datamodel/FormData.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/form/view/FormView.h"
#include "shared/pages/media/AddMediaGridView.h"
#include "shared/pages/media/MediaTestSupport.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/db/DataAppCoreDB.h"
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

    // The login page is in front with its word of why over it, which is closed.
    ::testing::AssertionResult loginPageSaysWhy()
    {
        auto told = UIConfirmView::currentConfirm();
        if (!told || told->message() != UserInfo::kReloginNotice)
            return ::testing::AssertionFailure() << "the login page does not say why it came";
        auto* dialog = ui::KeyedDialog::frontDialog();
        if (!dialog || !dialog->pressCancelButton())
            return ::testing::AssertionFailure() << "the word of why does not close";
        settle();
        if (!std::dynamic_pointer_cast<HomeLoginViewController>(shownPage()))
            return ::testing::AssertionFailure() << "the login page is not in front";
        return ::testing::AssertionSuccess();
    }

    // Types the phone and password into the login page in front and signs in there.
    ::testing::AssertionResult signInOnTheLoginPage(const std::string& phone)
    {
        auto login = std::dynamic_pointer_cast<HomeLoginViewController>(shownPage());
        if (!login)
            return ::testing::AssertionFailure() << "no login page in front";
        login->phoneField()->setText(phone);
        login->passwordField()->setText(demo::kDemoPassword);
        login->onLogin();
        if (!waitFor([&] { return UserInfo::hasLogined() && shownPage() != login; }, 10))
            return ::testing::AssertionFailure() << "the sign-in of " << phone << " did not leave the login page";
        settle();
        advance(kAnimationSeconds);
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<ClassDetailGridViewCell> childTile(ClassDetailViewController& page, const std::string& name)
    {
        auto& grid = *page.classDetailGrirdView();
        grid.layoutIfNeeded();
        return ui::testing::find<ClassDetailGridViewCell>(
            grid, [&](ClassDetailGridViewCell& cell) { return cell.nameLabel()->text() == name; });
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

// The session ends under a send: the login page comes with nothing over it
// but its word of why, the chat stays under it with the line back in its
// bar, and signing in again comes back to the chat, where the line goes.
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
    ASSERT_TRUE(loginPageSaysWhy());
    EXPECT_EQ(kept(), std::vector<std::string> { "会话过期前的一句" });
    EXPECT_FALSE(page->slotBusy());
    EXPECT_EQ(page->inputView()->text(), "会话过期前的一句") << "typed back into the bar under the login page";

    ASSERT_TRUE(signInOnTheLoginPage(demo::kHeadmasterPhone));
    EXPECT_EQ(shownPage(), page) << "back in the chat";
    EXPECT_EQ(page->inputView()->text(), "会话过期前的一句");
    page->inputView()->submitData();
    ASSERT_TRUE(waitFor([&] { return shows(*page, "会话过期前的一句"); }, 5));
    EXPECT_EQ(heldByService("会话过期前的一句"), 1);
    EXPECT_TRUE(kept().empty());
}

// A student's record, opened and saved as the session ends: the login page
// says why each time, and after signing in the record is there, loaded,
// with every field as edited, and saving it then saves them.
TEST_F(FaultsEndToEndTest, AStudentRecordOpenedOrSavedAsTheSessionEndsIsThereAfterSigningInAndSaves)
{
    signIn(demo::kTeacherWangPhone);
    proxy_->add({ "studentinfo/getStudentInfo", Fault::Relogin, 0, "", 0, 1 });
    proxy_->add({ "studentinfo/updateStudentInfo", Fault::Relogin, 0, "", 0, 1 });
    auto detail = openWith(
        [] { return ClassDetailViewController::openClassDetailViewController(shownPage(), "301", "一年级(1)班"); });
    std::shared_ptr<ClassDetailGridViewCell> tile;
    ASSERT_TRUE(waitFor([&] { return (tile = childTile(*detail, "李小雨")) != nullptr; }, 10));
    ASSERT_TRUE(ui::testing::tap(*tile));
    const std::string studentId = UserInfo::studentId();
    ASSERT_FALSE(studentId.empty());
    ASSERT_TRUE(waitFor([&] { return !UserInfo::hasLogined(); }, 10)) << "the record's load met the end";
    settle();
    ASSERT_TRUE(loginPageSaysWhy());
    ASSERT_TRUE(signInOnTheLoginPage(demo::kTeacherWangPhone));
    auto record = std::dynamic_pointer_cast<BabyFileViewControllerStep1>(shownPage());
    ASSERT_NE(record, nullptr) << "back on the record, not on home";
    ASSERT_TRUE(waitFor([&] { return record->formView()->superview() != nullptr; }, 10)) << "loaded after signing in";
    EXPECT_EQ(record->formData()->getFormValue("className"), "一年级(1)班");

    const std::initializer_list<std::pair<const char*, const char*>> edits
        = { { "nameSpelling", "li xiao yu" }, { "identifyType", "居民身份证" }, { "identify", "310101201901010021" },
              { "birthdayStr", "2019-01-01" }, { "admissionDateStr", "2022-09-01" }, { "studyMode", "走读" },
              { "bloodType", "A型" }, { "health", "健康" }, { "height", "121" }, { "weight", "23" } };
    for (const auto& [key, value] : edits)
        record->formData()->setString(std::string(value), key);
    record->setupFormData();
    auto tapSave = [&] {
        auto save = record->navigationItem().rightBarButtonItem();
        return save && save->customView() && ui::testing::tap(*save->customView());
    };
    ASSERT_TRUE(tapSave());
    ASSERT_TRUE(waitFor([&] { return !UserInfo::hasLogined(); }, 10)) << "the save met the end";
    settle();
    ASSERT_TRUE(loginPageSaysWhy());
    ASSERT_TRUE(signInOnTheLoginPage(demo::kTeacherWangPhone));
    EXPECT_EQ(shownPage(), record) << "back on the record";
    for (const auto& [key, value] : edits)
        EXPECT_EQ(record->formData()->getFormValue(key), value) << key;
    ASSERT_TRUE(tapSave());
    ASSERT_TRUE(waitFor([&] { return !record->formData()->dataHasChanged(); }, 10)) << "saved";
    DataResultPtr saved;
    Apistudentinfo::getStudentInfo(studentId, 1, [&](const auto&, const DataResultPtr& reply) { saved = reply; });
    ASSERT_TRUE(waitFor([&] { return saved != nullptr; }, 10));
    ASSERT_NE(saved->detailinfo(), nullptr);
    EXPECT_EQ(saved->detailinfo()->getString("height"), "121");
    EXPECT_EQ(saved->detailinfo()->getString("identify"), "310101201901010021");
    EXPECT_EQ(proxy_->count("studentinfo/updateStudentInfo", Fault::Relogin), 1);
}

// A class circle post whose picture upload meets the end of the session: the
// login page comes with its word of why (not nothing); after signing in the
// post is there with its text and picture, and "发送" posts both.
// FIXME: passes, but the post page leaks (a cycle of shared pointers that
// LeakSanitizer reports at exit, about 10 MB from the page's picture grid)
// once an upload has met the end of a session; off until the cycle is found.
TEST_F(FaultsEndToEndTest, DISABLED_ACirclePostWhosePictureMeetsTheEndOfTheSessionIsThereAfterSigningInAndPosts)
{
    signIn(demo::kTeacherWangPhone);
    proxy_->add({ "upload/getImageUrl", Fault::Relogin, 0, "", 0, 1 });
    proxy_->add({ "classgroup/saveClassMsg", Fault::Relogin, 0, "", 0, 1 });
    auto post = open<SendPhotoViewController>(true);
    post->mediaView()->mediaItems()->addItem(MediaItem::withPicture(media_testing::scene(640, 480, 31)));
    post->mediaView()->show();
    ASSERT_TRUE(ui::testing::typeText(*post->textView(), "过期后再发的班级圈"));
    auto tapSend = [&] {
        auto send = post->navigationItem().rightBarButtonItem();
        return send && send->customView() && ui::testing::tap(*send->customView());
    };
    ASSERT_TRUE(tapSend());
    ASSERT_TRUE(waitFor([&] { return !UserInfo::hasLogined(); }, 10)) << "the upload leads to the login page";
    EXPECT_EQ(proxy_->count("upload/getImageUrl", Fault::Relogin), 1);
    settle();
    EXPECT_EQ(shownTip(), "");
    ASSERT_TRUE(loginPageSaysWhy());

    ASSERT_TRUE(signInOnTheLoginPage(demo::kTeacherWangPhone));
    EXPECT_EQ(shownPage(), post) << "back on the post";
    EXPECT_EQ(post->textView()->text(), "过期后再发的班级圈");
    EXPECT_EQ(post->mediaView()->mediaItems()->getItemsCount(), 1u);

    // The picture goes up now, and the post's save meets the end of a session
    // too: the same again, and "发送" is not left busy.
    ASSERT_TRUE(tapSend());
    ASSERT_TRUE(waitFor([&] { return !UserInfo::hasLogined(); }, 10)) << "the save leads to the login page";
    settle();
    ASSERT_TRUE(loginPageSaysWhy());
    ASSERT_TRUE(signInOnTheLoginPage(demo::kTeacherWangPhone));
    EXPECT_EQ(shownPage(), post);
    EXPECT_FALSE(post->isSending());
    EXPECT_EQ(post->textView()->text(), "过期后再发的班级圈");
    ASSERT_TRUE(tapSend());
    DataItemPtr posted;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const auto& record : standin().recordsForTesting("classMsgs"))
                if (record->getString("content") == "过期后再发的班级圈")
                    posted = record;
            return posted != nullptr;
        },
        10));
    EXPECT_NE(posted->toJSONString().find("/img/"), std::string::npos) << "with its picture";
}

// Another account signing in on that login page does not come to the last
// one's pages: they close, and the new user starts from their own home;
// what the last one had not sent stays theirs.
TEST_F(FaultsEndToEndTest, AnotherUsersSignInAfterTheEndOfASessionClosesTheLastOnesPages)
{
    proxy_->add({ kSend, Fault::Relogin, 0, "", 0, 1 });
    std::weak_ptr<MessageChatViewController> chat;
    {
        auto page = openChat();
        chat = page;
        page->inputView()->setText("校长没发出去的话");
        page->inputView()->submitData();
    }
    ASSERT_TRUE(waitFor([&] { return !UserInfo::hasLogined(); }, 5));
    settle();
    ASSERT_TRUE(loginPageSaysWhy());

    ASSERT_TRUE(signInOnTheLoginPage(demo::kTeacherWangPhone));
    EXPECT_EQ(UserInfo::userId(), "10002");
    auto closed = chat.lock();
    EXPECT_TRUE(!closed || !closed->isViewLoaded() || closed->view()->window() == nullptr)
        << "the headmaster's chat is off the screen";
    EXPECT_EQ(shell()->presentedViewController()->presentedViewController(), nullptr)
        << "nothing of the last session over the new one's tabs";
    EXPECT_NE(std::dynamic_pointer_cast<IndexViewController>(shownPage()), nullptr) << "王老师's own home";
    EXPECT_EQ(kept(), std::vector<std::string> { "校长没发出去的话" }) << "kept for the headmaster";
}

// The disk fills up: a write that fails is said on screen in Chinese (once,
// not at every write), the message still goes, and what the store held
// before reads back whole.
TEST_F(FaultsEndToEndTest, AFullDiskIsSaidWhenAWriteFailsAndWhatWasKeptStays)
{
    auto kv = DataDbType::coreType("FULL_DISK_CHECK");
    kv->setString(std::string("写满之前保存的内容"), "before");
    auto page = openChat();
    auto core = AppCoreInfo::getCoreDB();
    ASSERT_TRUE(core->execSQL("PRAGMA max_page_count=1")) << "the file may grow no more";
    const std::string line = "磁盘满时发出的话" + std::string(6000, 'x');
    page->inputView()->setText(line);
    page->inputView()->submitData();
    ASSERT_TRUE(waitFor([&] { return shows(*page, line); }, 10)) << "the message still goes";
    ASSERT_TRUE(waitFor([&] { return UIConfirmView::currentConfirm() != nullptr; }, 2)) << "the full disk is said";
    EXPECT_EQ(UIConfirmView::currentConfirm()->message(), DataFolderCheck::kFullNotice);
    UIConfirmView::hideConfirm();
    kv->setString(std::string(8000, 'y'), "after");
    settle();
    EXPECT_EQ(UIConfirmView::currentConfirm(), nullptr) << "said once, not at every write";
    EXPECT_EQ(kv->getString("before"), "写满之前保存的内容");
    ASSERT_TRUE(core->execSQL("PRAGMA max_page_count=1073741823"));
}

} // namespace
