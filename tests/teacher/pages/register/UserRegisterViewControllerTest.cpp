/*
 * Drives the three-step registration wizard through its own views, with a scripted service in
 * place of a server. A test taps or fills a control, looks up the request by its path, hands back
 * a JSON reply and then checks the views, the tip and UserInfo. A request stays open until the
 * test answers it, so the tap has to come before the answer. Countdown and animations move on
 * through advance(), which lets a test name the exact second it looks at. The phone, the step
 * index and the user id are kept by the wizard and carried from one step to the next.
 */
#include "teacher/pages/register/UserRegisterViewController.h"
#include "teacher/pages/account/SmsCodeCountdown.h"
#include "teacher/pages/login/UserLoginViewController.h"
#include "teacher/pages/register/CommonAgreementView.h"
#include "teacher/pages/register/UserRegisterStep1View.h"
#include "teacher/pages/register/UserRegisterStep2View.h"
#include "teacher/pages/register/UserRegisterStep3View.h"

#include "kit/app/AppControllers.h"
#include "kit/controller/BCTabBarController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "shared/image/ImageBtn.h"
#include "shared/pages/web/WebpageViewController.h"
#include "shared/view/TopGuideView.h"

#include "../ShellPageTest.h"

namespace {

using namespace ui::testing;
using testing_support::ScriptedService;

// Adds the way into the wizard to the shell fixture, which supplies the navigation, the service
// and the clock. Call openWizard() first: answer() expects a request that one of the wizard's
// views has sent, and toStep2() needs the wizard itself.
class UserRegisterViewControllerTest : public testing_support::ShellPageTest {
protected:
    // The wizard opened by the register button of the login gate's page.
    std::shared_ptr<UserRegisterViewController> openWizard()
    {
        login = open<UserLoginViewController>(true);
        auto button = login->navigationItem().rightBarButtonItem()->customView();
        EXPECT_TRUE(button && tap(*button));
        settle();
        advance(kAnimationSeconds);
        auto wizard = std::dynamic_pointer_cast<UserRegisterViewController>(AppControllers::mostRecentController());
        // A fatal assertion cannot be used in a function that returns a value, so this one only
        // records the failure. Each caller therefore asserts the result again before it
        // dereferences it.
        EXPECT_NE(wizard, nullptr);
        return wizard;
    }

    // Answers the latest request of the path with a reply envelope.
    void answer(const std::string& path, const std::string& json)
    {
        auto sent = service().sent(path);
        // Guards back(), which is undefined on an empty list. The fatal assertion leaves only this
        // helper; the calling test goes on with the failure recorded.
        ASSERT_FALSE(sent.empty()) << path;
        ScriptedService::answer(sent.back(), DataResult::fromJSONString(json));
        settle();
    }

    // Brings the wizard to step 2, as a sent code does.
    void toStep2(UserRegisterViewController& wizard)
    {
        // The number typed here stays with the wizard: a later resend from step 2 sends the same
        // phone again.
        fill(*wizard.step1View()->phoneField(), "13912345678");
        ASSERT_TRUE(tap(*wizard.step1View()->sendButton()));
        answer("user/sendRegisterCode", R"({"result":true,"message":"验证码已发送，请查收短信"})");
    }

    // Set by openWizard(). The shared pointer keeps the login page alive for the rest of the test,
    // even once it has left the stack.
    std::shared_ptr<UserLoginViewController> login;
};

// Follows two different tokens: "proof" comes back with the accepted code and must go out with the
// password, while "live" comes back with the saved password and becomes the session's token.
TEST_F(UserRegisterViewControllerTest, ThreeStepsRegisterAndLogTheNewUserIn)
{
    auto wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->title(), "注册");
    auto step1 = wizard->step1View();
    EXPECT_TRUE(isVisible(*step1));
    EXPECT_FALSE(isVisible(*wizard->step2View()));
    EXPECT_FALSE(step1->sendButton()->isEnabled());
    EXPECT_TRUE(step1->agreementView()->checked()) << "the box starts ticked";

    // Blank input counts as empty for the button, and spaces around a number are cut before
    // sending: " 13912345678 " goes out as the bare 11 digits.
    fill(*step1->phoneField(), "   ");
    EXPECT_FALSE(step1->sendButton()->isEnabled()) << "white space only";
    fill(*step1->phoneField(), " 13912345678 ");
    EXPECT_TRUE(step1->sendButton()->isEnabled());
    ASSERT_TRUE(tap(*step1->sendButton()));
    EXPECT_EQ(shownTip(), "处理中,请稍等...");
    auto sent = service().sent("user/sendRegisterCode");
    ASSERT_EQ(sent.size(), 1u);
    // Compares the whole field list, so an extra field or another order fails as well as a wrong
    // value.
    EXPECT_EQ(ScriptedService::fields(sent[0]), (std::vector<ScriptedService::Field> { { "phone", "13912345678" } }));
    answer("user/sendRegisterCode", R"({"result":true,"message":"验证码已发送，请查收短信"})");
    EXPECT_EQ(shownTip(), "验证码已发送，请查收短信");
    EXPECT_EQ(wizard->phone(), "13912345678");
    EXPECT_EQ(wizard->stepIndex(), 1u);
    // Step labels count from 0, so label 1 belongs to step 2. This colour marks the current step.
    EXPECT_EQ(wizard->topGuideView()->stepLabel(1).textColor(), ui::Color::hex(0x0066CC));

    auto step2 = wizard->step2View();
    EXPECT_TRUE(isVisible(*step2));
    EXPECT_FALSE(step2->resendButton()->isEnabled());
    // The countdown starts at 59, not 60, and runs from the moment the code was accepted for
    // sending, without a tap in step 2.
    EXPECT_EQ(step2->resendButton()->currentTitle(), "重新获取(59)");
    advance(1);
    EXPECT_EQ(step2->resendButton()->currentTitle(), "重新获取(58)");
    EXPECT_FALSE(step2->submitButton()->isEnabled());
    fill(*step2->codeField(), " 123456 ");
    ASSERT_TRUE(tap(*step2->submitButton()));
    sent = service().sent("user/validateCode");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::fields(sent[0]),
        (std::vector<ScriptedService::Field> { { "phone", "13912345678" }, { "code", "123456" } }));
    answer("user/validateCode",
        R"({"result":true,"message":"验证成功","detailinfo":{"userId":"90001","userToken":"proof"}})");
    EXPECT_FALSE(step2->countdown()->isRunning()) << "an accepted code stops the countdown";
    EXPECT_EQ(wizard->stepIndex(), 2u);
    EXPECT_EQ(wizard->userId(), "90001");

    auto step3 = wizard->step3View();
    EXPECT_TRUE(isVisible(*step3));
    fill(*step3->passwordField(), " secret99 ");
    // One filled field is not enough; the button waits until the confirmation has text too.
    EXPECT_FALSE(step3->submitButton()->isEnabled());
    fill(*step3->confirmField(), "secret99");
    EXPECT_TRUE(step3->submitButton()->isEnabled());
    ASSERT_TRUE(tap(*step3->submitButton()));
    sent = service().sent("user/savePassword");
    ASSERT_EQ(sent.size(), 1u);
    // The first field holds " secret99 " and the second "secret99", so the comparison of the two
    // also works on trimmed text.
    EXPECT_EQ(ScriptedService::field(sent[0], "password"), "secret99") << "the trimmed password is sent";
    EXPECT_EQ(ScriptedService::field(sent[0], "userToken"), "proof");
    // An accepted code alone signs nobody in; the session starts with the reply to the saved
    // password.
    EXPECT_FALSE(UserInfo::hasLogined());
    answer("user/savePassword",
        R"({"result":true,"message":"注册成功","detailinfo":{"userId":"90001","userToken":"live","nickName":"用户5678"}})");
    advance(1);
    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userId(), "90001");
    EXPECT_EQ(UserInfo::userToken(), "live");
    // The stored user name is the phone used to register, not the nickname from the reply.
    EXPECT_EQ(UserInfo::userName(), "13912345678");
    EXPECT_EQ(UserInfo::userPass(), "secret99");
    EXPECT_EQ(UserInfo::nickName(), "用户5678");
    EXPECT_TRUE(std::dynamic_pointer_cast<BCTabBarController>(shell()->presentedViewController()))
        << "the wizard and the login page are gone: the new user's tab bar shows";
}

// Consent is checked on the tap and not through the button's state: with a phone filled in and the
// box unticked the button still takes the tap, shows a tip and sends nothing.
TEST_F(UserRegisterViewControllerTest, AgreementAndEmptyInputsStopBeforeSending)
{
    auto wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    auto step1 = wizard->step1View();
    fill(*step1->phoneField(), "13912345678");
    ASSERT_TRUE(tap(*step1->agreementView()->checkBox()));
    EXPECT_FALSE(step1->agreementView()->checked());
    EXPECT_EQ(step1->agreementView()->checkBox()->image(), ImageBtn::checkbox_unchecked());
    ASSERT_TRUE(tap(*step1->sendButton()));
    EXPECT_EQ(shownTip(), "必须同意Orvalis用户协定后才能进行下一步操作");
    EXPECT_TRUE(service().sent("user/sendRegisterCode").empty());

    // The prefix of the line ticks the box like the box; the name opens the agreement.
    auto label = step1->agreementView()->label();
    // Both taps hit the same label, 4 in from its left or right edge and at half its height, so
    // only the horizontal position decides between ticking and opening.
    ASSERT_TRUE(tap(*label, ui::Point { 4, label->frame().height() / 2 }));
    EXPECT_TRUE(step1->agreementView()->checked());
    ASSERT_TRUE(tap(*label, ui::Point { label->frame().width() - 4, label->frame().height() / 2 }));
    settle();
    advance(kAnimationSeconds);
    auto web = std::dynamic_pointer_cast<WebpageViewController>(AppControllers::mostRecentController());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->title(), "用户服务协议");
    EXPECT_TRUE(step1->agreementView()->checked()) << "the name does not toggle";
}

TEST_F(UserRegisterViewControllerTest, ResendCountsDownAndFailuresKeepTheStep)
{
    auto wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    toStep2(*wizard);
    auto step2 = wizard->step2View();
    auto resend = step2->resendButton();
    // From 59, 58 seconds leave 1 with the button still disabled. The next second ends the count
    // and brings back the title and the button.
    advance(58);
    EXPECT_EQ(resend->currentTitle(), "重新获取(1)");
    EXPECT_FALSE(resend->isEnabled());
    advance(1);
    EXPECT_EQ(resend->currentTitle(), "发送验证码");
    EXPECT_TRUE(resend->isEnabled());
    EXPECT_FALSE(step2->countdown()->isRunning());

    ASSERT_TRUE(tap(*resend));
    // A refused resend starts no countdown, so the user may try again at once.
    answer("user/sendRegisterCode", R"({"result":false,"hasError":true,"message":"发送太频繁"})");
    EXPECT_EQ(shownTip(), "发送太频繁");
    EXPECT_EQ(resend->currentTitle(), "发送验证码");
    EXPECT_TRUE(resend->isEnabled());
    // Two requests have gone out by now, the first one from step 1, so the last is the resend.
    EXPECT_EQ(ScriptedService::field(service().sent("user/sendRegisterCode").back(), "phone"), "13912345678");

    ASSERT_TRUE(tap(*resend));
    answer("user/sendRegisterCode", R"({"result":true,"message":""})");
    EXPECT_EQ(resend->currentTitle(), "重新获取(59)") << "a successful resend counts again";

    fill(*step2->codeField(), "000000");
    ASSERT_TRUE(tap(*step2->submitButton()));
    // A refused code leaves the step, the typed text and the countdown from the last resend as
    // they were.
    answer("user/validateCode", R"({"result":false,"hasError":true,"message":"验证码错误"})");
    EXPECT_EQ(shownTip(), "验证码错误");
    EXPECT_EQ(wizard->stepIndex(), 1u);
    EXPECT_EQ(step2->codeField()->text(), "000000");
    EXPECT_TRUE(step2->countdown()->isRunning());
}

// Calls submitPassword() directly because the button is disabled while a field is blank, and a tap
// would never reach these checks.
TEST_F(UserRegisterViewControllerTest, PasswordChecksInOrder)
{
    struct Case {
        const char* password;
        const char* confirm;
        const char* tip;
    };
    // The first two rows would also fail the comparison, so they prove that the blank checks run
    // before it, the password's ahead of the confirmation's.
    const Case cases[] = {
        { " ", "secret99", "请输入密码" },
        { "secret99", "", "请确认密码" },
        { "secret99", "secret98", "两次输入密码不一致！" },
    };
    auto wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    // Jumps to the last step without a phone or a code; the checks on the two fields need neither.
    wizard->setStepIndex(2);
    auto step3 = wizard->step3View();
    for (const auto& c : cases) {
        fill(*step3->passwordField(), c.password);
        fill(*step3->confirmField(), c.confirm);
        step3->submitPassword();
        EXPECT_EQ(shownTip(), c.tip) << c.password << "/" << c.confirm;
    }
    EXPECT_TRUE(service().sent("user/savePassword").empty());

    // A failed save and a success without a session log nobody in.
    fill(*step3->passwordField(), "secret99");
    fill(*step3->confirmField(), "secret99");
    step3->submitPassword();
    answer("user/savePassword", R"({"result":false,"hasError":true,"message":"手机验证已失效，请重新获取验证码"})");
    EXPECT_EQ(shownTip(), "手机验证已失效，请重新获取验证码");
    step3->submitPassword();
    // The reply reports success but its detailinfo holds no user id or token, so it is treated as
    // malformed and the wizard stays in front.
    answer("user/savePassword", R"({"result":true,"message":"注册成功","detailinfo":{}})");
    EXPECT_EQ(shownTip(), "服务器小弟开小差，返回数据格式不正确");
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userPass(), "");
    EXPECT_EQ(AppControllers::mostRecentController(), wizard);
}

// With three steps the highest index is 2, so 5 ends there. Only the current step's view shows and
// only its label is highlighted.
TEST_F(UserRegisterViewControllerTest, StepIndexIsClamped)
{
    auto wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    wizard->setStepIndex(5);
    EXPECT_EQ(wizard->stepIndex(), 2u);
    EXPECT_TRUE(isVisible(*wizard->step3View()));
    EXPECT_FALSE(isVisible(*wizard->step1View()));
    EXPECT_EQ(wizard->topGuideView()->stepLabel(2).textColor(), ui::Color::hex(0x0066CC));
    EXPECT_EQ(wizard->topGuideView()->stepLabel(0).textColor(), ui::Color::hex(0x797979));
}

// Closing leaves the whole wizard, even from step 2, and does not go back one step. The login page
// below goes too if something lies beneath it.
TEST_F(UserRegisterViewControllerTest, BackLeavesTheLoginPageUnlessItIsTheRoot)
{
    // [home, login, wizard]: back to the home page.
    auto wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    toStep2(*wizard);
    ASSERT_EQ(navigation()->viewControllers().size(), 3u);
    // Three pages become one: the wizard and the login page leave together.
    wizard->closeViewController();
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);

    // [login, wizard]: back to the login page.
    auto gate = BaseViewController::create<UserLoginViewController>();
    auto nav = ui::NavigationController::create(gate);
    // The window gets a new root here, so the checks below use nav rather than the fixture's
    // navigation().
    window()->setRootViewController(nav);
    settle();
    auto alone = BaseViewController::showBaseViewController<UserRegisterViewController>(shownPage());
    settle();
    advance(kAnimationSeconds);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    alone->closeViewController();
    advance(kAnimationSeconds);
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    // Compares the instance: the login page that was there before must be back, not a fresh one.
    EXPECT_EQ(nav->topViewController(), gate);
}

} // namespace
