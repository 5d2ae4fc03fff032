#include "teacher/pages/account/SmsCodeCountdown.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/password/ChangePasswordViewController.h"
#include "teacher/pages/password/ChangedPassowViewController.h"
#include "teacher/pages/password/UserMyPassordViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TextField.h"
#include "shared/api/ApiPaths.h"
#include "shared/form/cell/FormPasswordCell.h"
#include "shared/form/view/FormView.h"
#include "standin/StandinServer.h"

#include "../ShellPageTest.h"

#include <chrono>

namespace {

using namespace ui::testing;
using testing_support::ScriptedService;

class PasswordPagesTest : public testing_support::ShellPageTest {
protected:
    void answer(const std::string& path, const std::string& json)
    {
        auto sent = service().sent(path);
        ASSERT_FALSE(sent.empty()) << path;
        ScriptedService::answer(sent.back(), DataResult::fromJSONString(json));
        settle();
        advance(kAnimationSeconds);
    }

    // From the start-up login page the root page presents, through 忘记密码 and
    // the SMS code, to the new-password page, which is sent "newpass88".
    void sendResetFromTheStartUpLoginPage()
    {
        UserInfo::userName("13800000003");
        UserInfo::userPass("oldpass11");
        root_ = startRoot();
        auto loginNav = std::dynamic_pointer_cast<ui::NavigationController>(root_->presentedViewController());
        ASSERT_TRUE(loginNav);
        firstLogin_ = std::dynamic_pointer_cast<HomeLoginViewController>(loginNav->topViewController());
        ASSERT_TRUE(firstLogin_);
        ASSERT_TRUE(tap(*find<ui::Button>(*firstLogin_->view(), "忘记密码")));
        settle();
        advance(kAnimationSeconds);
        auto codePage = front<UserMyPassordViewController>();
        ASSERT_NE(codePage, nullptr);
        EXPECT_EQ(codePage->navigationController(), loginNav.get());

        fill(*codePage->phoneInputView(), "13800000003");
        fill(*codePage->identifyInputView(), "123456");
        ASSERT_TRUE(tap(*codePage->nextBtton()));
        answer(
            ApiPath::user::validateCode, R"({"result":true,"detailinfo":{"userId":"10003","userToken":"code-tok"}})");
        passwordPage_ = front<ChangedPassowViewController>();
        ASSERT_NE(passwordPage_, nullptr);
        fill(*passwordPage_->newPasswordInputView(), "newpass88");
        fill(*passwordPage_->ensurePasswordInputView(), "newpass88");
        ASSERT_TRUE(tap(*passwordPage_->ensureBtton()));
    }

    std::shared_ptr<ui::ViewController> root_;
    std::shared_ptr<HomeLoginViewController> firstLogin_;
    std::shared_ptr<ChangedPassowViewController> passwordPage_;

    // The password inputs of the change form, in row order.
    static std::vector<std::shared_ptr<ui::TextField>> passwordInputs(ChangePasswordViewController& page)
    {
        page.formView()->layoutIfNeeded();
        std::vector<std::shared_ptr<ui::TextField>> inputs;
        for (const auto& cell : findAll<FormPasswordCell>(*page.formView()))
            inputs.push_back(cell->input());
        std::sort(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) {
            return a->convertPointTo({ 0, 0 }, nullptr).y < b->convertPointTo({ 0, 0 }, nullptr).y;
        });
        return inputs;
    }
};

TEST_F(PasswordPagesTest, ChangePasswordReplacesTheTokenAndStoredPassword)
{
    storeLogin("9");
    auto page = open<ChangePasswordViewController>(true);
    EXPECT_EQ(page->title(), "修改登录密码");
    EXPECT_EQ(page->noteLabel()->text(), "密码长度至少6个字符，最多20个字符");
    auto inputs = passwordInputs(*page);
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_EQ(inputs[0]->placeholder(), "请输入你现在的密码");
    EXPECT_FALSE(page->submitButton()->isEnabled());
    fill(*inputs[0], "qm123456");
    fill(*inputs[1], " fresh123 ");
    EXPECT_FALSE(page->submitButton()->isEnabled()) << "all three are needed";
    fill(*inputs[2], "fresh124");
    EXPECT_TRUE(page->submitButton()->isEnabled());
    ASSERT_TRUE(tap(*page->submitButton()));
    EXPECT_EQ(shownTip(), "两次输入的新密码不一致");
    EXPECT_TRUE(service().sent("user/changePassword").empty());

    fill(*inputs[2], "fresh123 ");
    ASSERT_TRUE(tap(*page->submitButton()));
    EXPECT_EQ(shownTip(), "处理中,请稍等...");
    auto sent = service().sent("user/changePassword");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "password"), "fresh123") << "trimmed";
    EXPECT_EQ(ScriptedService::field(sent[0], "oldPassword"), "qm123456");
    answer("user/changePassword", R"({"result":false,"hasError":true,"message":"原密码错误"})");
    EXPECT_EQ(shownTip(), "原密码错误");
    EXPECT_EQ(UserInfo::userPass(), "qm123456");
    EXPECT_EQ(front<ChangePasswordViewController>(), page);

    ASSERT_TRUE(tap(*page->submitButton()));
    answer("user/changePassword",
        R"({"result":true,"message":"密码修改成功","detailinfo":{"userId":"8","userToken":"new-tok"}})");
    EXPECT_EQ(shownTip(), "密码修改成功");
    EXPECT_EQ(UserInfo::userPass(), "fresh123");
    EXPECT_EQ(UserInfo::userId(), "8");
    EXPECT_EQ(UserInfo::userToken(), "new-tok");
    EXPECT_NE(front<ChangePasswordViewController>(), page) << "closed";
}

// The service has changed the password on every success, whatever the reply
// carries: the new password is stored for the automatic re-login and the page
// closes; only an id or a token the reply holds replaces the session's.
TEST_F(PasswordPagesTest, EverySuccessfulChangeStoresThePasswordAndKeepsWhatTheReplyLacks)
{
    struct Case {
        const char* detail;
        const char* userId;
        const char* userToken;
    };
    const Case cases[] = {
        { "", "7", "tok" },
        { R"(,"detailinfo":{})", "7", "tok" },
        { R"(,"detailinfo":{"userId":"","userToken":""})", "7", "tok" },
        { R"(,"detailinfo":{"userToken":"t2"})", "7", "t2" },
        { R"(,"detailinfo":{"userId":"8","userToken":""})", "8", "tok" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        storeLogin("9");
        auto page = open<ChangePasswordViewController>(true);
        auto inputs = passwordInputs(*page);
        ASSERT_EQ(inputs.size(), 3u);
        fill(*inputs[0], "qm123456");
        fill(*inputs[1], "fresh123");
        fill(*inputs[2], "fresh123");
        ASSERT_TRUE(tap(*page->submitButton()));
        answer("user/changePassword", std::string(R"({"result":true,"message":"密码修改成功")") + c.detail + "}");
        EXPECT_EQ(shownTip(), "密码修改成功");
        EXPECT_EQ(UserInfo::userPass(), "fresh123");
        EXPECT_EQ(UserInfo::userId(), c.userId);
        EXPECT_EQ(UserInfo::userToken(), c.userToken);
        EXPECT_NE(front<ChangePasswordViewController>(), page) << "closed";
    }
}

TEST_F(PasswordPagesTest, ResetOpenerKeepsOnlyAnAllDigitPhone)
{
    const std::pair<const char*, const char*> cases[]
        = { { "13800000003", "13800000003" }, { "abc", "" }, { "138 0000", "" }, { "", "" } };
    for (const auto& [phone, kept] : cases) {
        const char* given = phone;
        openWith([&] {
            UserMyPassordViewController::openWithPhone(shownPage(), given);
            return 0;
        });
        auto page = front<UserMyPassordViewController>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->phone(), kept) << given;
        EXPECT_EQ(page->phoneInputView()->text(), kept) << given;
        navigation()->popToRootViewController(false);
        settle();
    }
}

TEST_F(PasswordPagesTest, ResetBySmsCodeAgainstTheService)
{
    useStandin();
    openWith([] {
        UserMyPassordViewController::openWithPhone(shownPage(), "");
        return 0;
    });
    auto page = front<UserMyPassordViewController>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "找回密码");
    ASSERT_TRUE(tap(*page->submitButton()));
    EXPECT_EQ(shownTip(), "请输入手机号");
    ASSERT_TRUE(tap(*page->nextBtton()));
    EXPECT_EQ(shownTip(), "请输入手机号");

    fill(*page->phoneInputView(), " 13800000003 ");
    ASSERT_TRUE(tap(*page->nextBtton()));
    EXPECT_EQ(shownTip(), "请输入验证码");
    ASSERT_TRUE(tap(*page->submitButton()));
    ASSERT_TRUE(waitFor([&] { return page->countdown()->isRunning(); }, 0.5));
    EXPECT_EQ(page->submitButton()->currentTitle(), "重新获取(59)");
    advance(1);
    EXPECT_EQ(page->submitButton()->currentTitle(), "重新获取(58)");
    fill(*page->phoneInputView(), "");
    EXPECT_FALSE(page->submitButton()->isEnabled());
    fill(*page->phoneInputView(), "13800000003");
    EXPECT_TRUE(page->submitButton()->isEnabled());
    auto code = standin().smsCodeForTesting("13800000003");
    ASSERT_TRUE(code);

    // A wrong code, then the code after five minutes.
    fill(*page->identifyInputView(), *code == "000000" ? "111111" : "000000");
    ASSERT_TRUE(tap(*page->nextBtton()));
    ASSERT_TRUE(waitFor([&] { return shownTip() == "验证码错误或已失效，请重新获取"; }, 0.5));
    standin().advanceClockForTesting(std::chrono::seconds(300));
    fill(*page->identifyInputView(), *code);
    ASSERT_TRUE(tap(*page->nextBtton()));
    ASSERT_TRUE(waitFor([&] { return shownTip() == "验证码错误或已失效，请重新获取"; }, 0.5));
    EXPECT_EQ(front<UserMyPassordViewController>(), page);

    advance(58);
    EXPECT_EQ(page->submitButton()->currentTitle(), "发送验证码");
    ASSERT_TRUE(tap(*page->submitButton()));
    ASSERT_TRUE(waitFor([&] { return page->countdown()->isRunning(); }, 0.5));
    fill(*page->identifyInputView(), *standin().smsCodeForTesting("13800000003"));
    ASSERT_TRUE(tap(*page->nextBtton()));
    std::shared_ptr<ChangedPassowViewController> next;
    ASSERT_TRUE(waitFor([&] { return (next = front<ChangedPassowViewController>()) != nullptr; }, 1));
    EXPECT_FALSE(page->countdown()->isRunning());
    EXPECT_EQ(next->title(), "修改密码");
    EXPECT_EQ(next->viewController(), page);
    EXPECT_TRUE(next->ensureBtton()->isEnabled()) << "enabled before typing";

    const std::tuple<const char*, const char*, const char*> checks[] = { { "", "", "新密码不能为空" },
        { "newpass88", "", "确认密码不能为空" }, { "newpass88", "newpass89", "两次密码输入不一致" } };
    for (const auto& [password, confirm, tip] : checks) {
        next->newPasswordInputView()->setText(password);
        next->ensurePasswordInputView()->setText(confirm);
        ASSERT_TRUE(tap(*next->ensureBtton()));
        EXPECT_EQ(shownTip(), tip);
    }
    fill(*next->newPasswordInputView(), " newpass88");
    fill(*next->ensurePasswordInputView(), "newpass88 ");
    ASSERT_TRUE(tap(*next->ensureBtton()));
    ASSERT_TRUE(waitFor([&] { return UserInfo::hasLogined(); }, 1));
    EXPECT_EQ(UserInfo::userId(), "10003");
    EXPECT_FALSE(UserInfo::userToken().empty());
    auto users = standin().recordsForTesting("users");
    auto chen = std::find_if(
        users.begin(), users.end(), [](const DataItemPtr& u) { return u->getString("userId") == "10003"; });
    ASSERT_NE(chen, users.end());
    EXPECT_EQ((*chen)->getString("password"), "newpass88") << "the trimmed password was set";
    advance(1);
    EXPECT_NE(front<HomeLoginViewController>(), nullptr) << "a fresh start-up login page follows";
}

// From the start-up login page the root page presents: after the reset the
// presentation goes, the root page shows the signed-in user's tab bar and a
// fresh start-up login page is pushed over it, for a sign-in with the new
// password (the stored one is the old).
TEST_F(PasswordPagesTest, AResetFromTheStartUpLoginPageTakesTheSessionThenOpensAFreshLoginPage)
{
    ASSERT_NO_FATAL_FAILURE(sendResetFromTheStartUpLoginPage());
    const auto& root = root_;
    const auto& firstLogin = firstLogin_;
    const auto& passwordPage = passwordPage_;
    auto sent = service().sent(ApiPath::user::resetPassword);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "userToken"), "code-tok");
    // A refused reset keeps the page and its inputs for another try.
    answer(ApiPath::user::resetPassword, R"({"result":false,"hasError":true,"message":"验证已失效"})");
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(front<ChangedPassowViewController>(), passwordPage);
    ASSERT_TRUE(tap(*passwordPage->ensureBtton()));
    sent = service().sent(ApiPath::user::resetPassword);
    ASSERT_EQ(sent.size(), 2u);
    answer(ApiPath::user::resetPassword,
        R"({"result":true,"message":"密码修改成功","detailinfo":{"userId":"10003","userToken":"tok-10003","schoolId":"1"}})");

    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userToken(), "tok-10003");
    auto tabs = std::dynamic_pointer_cast<AppUserHomeController>(root->presentedViewController());
    ASSERT_TRUE(tabs) << "the login presentation gave way to the signed-in user's tab bar";
    auto freshLogin = front<HomeLoginViewController>();
    ASSERT_NE(freshLogin, nullptr);
    EXPECT_NE(freshLogin, firstLogin);
    ASSERT_NE(freshLogin->navigationController(), nullptr);
    EXPECT_EQ(freshLogin->navigationController()->topViewController(), freshLogin);
    EXPECT_TRUE(freshLogin->navigationController()->isNavigationBarHidden());
    advance(2);
}

// The service has reset the password even when its success reply carries no
// session (or an empty one): nobody is signed in, and the flow still ends on a
// fresh start-up login page, where the new password works, instead of an
// error over a page whose password no longer holds.
class ResetWithoutASessionTest : public PasswordPagesTest, public testing::WithParamInterface<const char*> { };

TEST_P(ResetWithoutASessionTest, StillEndsOnAFreshLoginPage)
{
    ASSERT_NO_FATAL_FAILURE(sendResetFromTheStartUpLoginPage());
    answer(ApiPath::user::resetPassword,
        std::string(R"({"result":true,"message":"密码修改成功","detailinfo":)") + GetParam() + "}");
    advance(2);

    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(front<ChangedPassowViewController>(), nullptr) << "the flow has ended";
    auto freshLogin = front<HomeLoginViewController>();
    ASSERT_NE(freshLogin, nullptr);
    EXPECT_NE(freshLogin, firstLogin_);
}

INSTANTIATE_TEST_SUITE_P(PasswordPages, ResetWithoutASessionTest,
    testing::Values(R"({})", R"({"userId":"","userToken":""})", R"({"userId":"10003"})"));

} // namespace
