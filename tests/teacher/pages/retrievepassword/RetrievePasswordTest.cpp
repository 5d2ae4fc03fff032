// The login gate's password recovery: the phone with a picture code, the
// texted code with its resend countdown, the new password.
#include "teacher/pages/account/SmsCodeCountdown.h"
#include "teacher/pages/login/UserLoginViewController.h"
#include "teacher/pages/retrievepassword/RetrievePasswordStep1View.h"
#include "teacher/pages/retrievepassword/RetrievePasswordStep2View.h"
#include "teacher/pages/retrievepassword/RetrievePasswordStep3View.h"
#include "teacher/pages/retrievepassword/RetrievePasswordViewController.h"

#include "kit/data/encode/Base64.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "shared/api/ApiPaths.h"
#include "shared/view/TopGuideView.h"
#include "standin/StandinServer.h"

#include "../ShellPageTest.h"

#include <chrono>
#include <tuple>

namespace {

using namespace ui::testing;
using testing_support::ScriptedService;

class RetrievePasswordTest : public testing_support::ShellPageTest {
protected:
    // Goes through the page's static opener, so what happens to the given phone on the way in is
    // tested too. The result can be null, which callers check before use.
    std::shared_ptr<RetrievePasswordViewController> openPage(const std::string& phone)
    {
        openWith([&] {
            RetrievePasswordViewController::openWithPhone(shownPage(), phone);
            return 0;
        });
        return front<RetrievePasswordViewController>();
    }
    // The page has left the navigation stack.
    bool closed(const std::shared_ptr<ui::ViewController>& page)
    {
        // Searches the whole stack by identity, so a page merely covered by another one still
        // counts as open.
        const auto& stack = navigation()->viewControllers();
        return std::find(stack.begin(), stack.end(), page) == stack.end();
    }
    // Answers the newest request of the path; earlier ones keep the reply they had. Without a
    // request the assertion leaves this helper only, and the test goes on with the failure
    // recorded.
    void answerLast(const std::string& path, const std::string& json)
    {
        auto sent = service().sent(path);
        ASSERT_FALSE(sent.empty()) << path;
        ScriptedService::answer(sent.back(), DataResult::fromJSONString(json));
        settle();
    }
    // A picture code reply with a real PNG.
    static std::string captchaReply(const std::string& verify)
    {
        // The canvas is left undrawn, as the page only has to decode the picture, not read it. The
        // PNG goes into "code" as Base64, and verify is pasted in unescaped, so it must not
        // contain quotes: "t3" ends up as "verify":"t3".
        auto canvas = ui::ImageCanvas::create({ 60, 30 }, 1, true);
        auto png = canvas->image()->pngData().value_or("");
        return R"({"result":true,"detailinfo":{"code":")" + stringByEncodingData(png).value_or("") + R"(","verify":")"
            + verify + R"("}})";
    }
};

TEST_F(RetrievePasswordTest, TheLoginPageOpensItWithTheTypedPhoneAndOnlyDigitsAreKept)
{
    {
        // The braces around this part end the life of login and page, so the test itself no longer
        // holds them when the second part opens new pages.
        auto login = open<UserLoginViewController>(true);
        // The spaces are cut on the way: " 13800000003 " arrives as the 11 digits alone.
        fill(*login->phoneField(), " 13800000003 ");
        ASSERT_TRUE(tap(*find<ui::Button>(*login->view(), "找回密码")));
        settle();
        advance(kAnimationSeconds);
        auto page = front<RetrievePasswordViewController>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->title(), "找回密码");
        EXPECT_EQ(page->phone(), "13800000003");
        EXPECT_EQ(page->step1View()->mobileInput()->text(), "13800000003");
        EXPECT_EQ(page->topGuideView()->stepLabel(0).text(), "1验证账号");
        EXPECT_EQ(page->topGuideView()->stepLabel(2).text(), "3重设密码");
        EXPECT_FALSE(page->step1View()->isHidden());
        EXPECT_TRUE(page->step2View()->isHidden());
        EXPECT_TRUE(page->step3View()->isHidden());
        navigation()->popToRootViewController(false);
        settle();
    }
    // The pages popped are gone (nothing holds them, as in the app): the next
    // opener pushes from the login page.

    const std::pair<const char*, const char*> cases[]
        = { { "13800000003", "13800000003" }, { "abc13800", "" }, { "138 0000", "" }, { "", "" } };
    // A phone with any other character is dropped whole, not cleaned: "abc13800" leaves the field
    // empty instead of keeping "13800", and the space in "138 0000" does the same.
    for (const auto& [given, kept] : cases) {
        const std::string phone = given;
        auto opened = openPage(phone);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->phone(), kept) << phone;
        EXPECT_EQ(opened->step1View()->mobileInput()->text(), kept) << phone;
        // Lets go of the page before the pop, so that the stack's reference is not outlived by the
        // test's own.
        opened.reset();
        navigation()->popToRootViewController(false);
        settle();
    }
}

// The token from "verify" is taken together with the picture: imgVerifyString() has a value only
// after a reply whose "code" decodes to an image.
TEST_F(RetrievePasswordTest, APictureCodeIsTakenOnlyWhenItDecodesAndButtonsWaitForIt)
{
    auto page = openPage("13800000003");
    ASSERT_NE(page, nullptr);
    auto& step = *page->step1View();
    ASSERT_EQ(service().sent(ApiPath::user::getValidateImg).size(), 1u) << "a code is asked for at once";
    EXPECT_FALSE(step.changeVerifyCodeButton()->isEnabled());
    fill(*step.verifyCodeInput(), "ab12");
    EXPECT_TRUE(step.submitButton()->isEnabled()) << "typing applies the text rule, also while the picture loads";

    // The reply ends the loading even though its picture is useless, so the change button works
    // again and the user can ask for another one.
    answerLast(ApiPath::user::getValidateImg, R"({"result":true,"detailinfo":{"code":"AB","verify":"t1"}})");
    EXPECT_TRUE(step.changeVerifyCodeButton()->isEnabled());
    EXPECT_TRUE(step.submitButton()->isEnabled());
    EXPECT_FALSE(step.imgVerifyString()) << "two characters are no picture";
    EXPECT_EQ(step.verifyCodeImageView()->image(), nullptr);

    ASSERT_TRUE(tap(*step.changeVerifyCodeButton()));
    // Asking for a new picture disables the button although "ab12" is still in the field. Only
    // typing or the reply enables it again.
    EXPECT_FALSE(step.submitButton()->isEnabled());
    answerLast(
        ApiPath::user::getValidateImg, R"({"result":true,"detailinfo":{"code":"!!not base64!!","verify":"t2"}})");
    EXPECT_FALSE(step.imgVerifyString());

    ASSERT_TRUE(tap(*step.changeVerifyCodeButton()));
    answerLast(ApiPath::user::getValidateImg, captchaReply("t3"));
    ASSERT_TRUE(step.imgVerifyString());
    EXPECT_EQ(*step.imgVerifyString(), "t3");
    EXPECT_NE(step.verifyCodeImageView()->image(), nullptr);

    // A failed reload keeps the picture but drops the token, and says why.
    ASSERT_TRUE(tap(*step.changeVerifyCodeButton()));
    answerLast(ApiPath::user::getValidateImg, R"({"result":false,"hasError":true,"message":"网络繁忙"})");
    EXPECT_EQ(shownTip(), "网络繁忙");
    EXPECT_FALSE(step.imgVerifyString());
    EXPECT_NE(step.verifyCodeImageView()->image(), nullptr);
    EXPECT_TRUE(step.changeVerifyCodeButton()->isEnabled());

    // Without a token the check goes out without "verify".
    ASSERT_TRUE(tap(*step.submitButton()));
    // The text typed at the start is still there, so the check can be sent although the last
    // reload failed.
    auto sent = service().sent(ApiPath::user::validateImgCode);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "code"), "ab12");
    // Goes through the keys because the field has to be absent, not just blank.
    for (const auto& [key, value] : ScriptedService::fields(sent[0]))
        EXPECT_NE(key, "verify");
    answerLast(
        ApiPath::user::validateImgCode, R"({"result":false,"hasError":true,"message":"图片验证码错误，请换一张"})");
    EXPECT_EQ(page->stepIndex(), 0u);
    // One request came from opening the page and three from the change button, which makes four;
    // the refused check added none.
    EXPECT_EQ(service().sent(ApiPath::user::getValidateImg).size(), 4u) << "a refused check loads no new picture";
}

// Each row leaves one field blank. Calling submitData() directly runs the checks whatever state
// the button is in.
TEST_F(RetrievePasswordTest, StepOneChecksThePhoneThenTheCode)
{
    auto page = openPage("");
    auto& step = *page->step1View();
    const std::tuple<const char*, const char*, const char*> checks[]
        = { { " ", "ab", "手机号不能为空" }, { "13800000003", "  ", "验证码不能为空" } };
    for (const auto& [phone, code, tip] : checks) {
        step.mobileInput()->setText(phone);
        step.verifyCodeInput()->setText(code);
        step.submitData();
        EXPECT_EQ(shownTip(), tip);
    }
    EXPECT_TRUE(service().sent(ApiPath::user::validateImgCode).empty());
}

// The first three characters stay, four stars stand for the next four, and the rest follows:
// "13800000003" becomes 138, ****, 0003. Up to seven characters nothing would follow the stars,
// and the phone is shown unchanged; with eight, one digit remains.
TEST_F(RetrievePasswordTest, StepTwoMasksThePhone)
{
    const std::pair<const char*, const char*> cases[]
        = { { "1380000", "1380000" }, { "13800000003", "138****0003" }, { "12345678", "123****8" }, { "", "" } };
    for (const auto& [phone, shown] : cases)
        EXPECT_EQ(RetrievePasswordStep2View::maskedPhone(phone), shown) << phone;
}

TEST_F(RetrievePasswordTest, TheWholeResetAgainstTheService)
{
    // Has to come before the page opens, because opening it already sends the request for the
    // picture.
    useStandin();
    auto page = openPage("13800000003");
    ASSERT_NE(page, nullptr);
    auto& step1 = *page->step1View();
    // Replies now arrive in their own time, so the test waits for a visible effect. The token is a
    // good sign, as it is set only with a decoded picture.
    ASSERT_TRUE(waitFor([&] { return step1.imgVerifyString().has_value(); }, 5));
    EXPECT_NE(step1.verifyCodeImageView()->image(), nullptr);

    // A wrong picture code; the picture is good for one check, so a new one.
    fill(*step1.verifyCodeInput(), "zzzz");
    ASSERT_TRUE(tap(*step1.submitButton()));
    ASSERT_TRUE(waitFor([&] { return shownTip() == "图片验证码错误，请换一张"; }, 5));
    EXPECT_EQ(page->stepIndex(), 0u);
    ASSERT_TRUE(tap(*step1.changeVerifyCodeButton()));
    ASSERT_TRUE(waitFor([&] { return step1.imgVerifyString().has_value(); }, 5));
    // The token held by the page tells the server which picture is meant, so it must be read after
    // the new picture has arrived.
    auto text = standin().captchaTextForTesting(*step1.imgVerifyString());
    ASSERT_TRUE(text);
    fill(*step1.verifyCodeInput(), *text);
    ASSERT_TRUE(tap(*step1.submitButton()));
    // If the wait runs out, the tip is printed, which usually holds the server's reason.
    ASSERT_TRUE(waitFor([&] { return page->stepIndex() == 1; }, 5)) << shownTip();

    // The code: no SMS without the tap; a countdown of 59 s; a wrong code stays.
    auto& step2 = *page->step2View();
    EXPECT_FALSE(step2.isHidden());
    EXPECT_TRUE(step1.isHidden());
    EXPECT_EQ(step2.phoneText()->text(), "138****0003");
    // Reaching step 2 sends nothing by itself; the user has to ask for the text message.
    EXPECT_FALSE(standin().smsCodeForTesting("13800000003"));
    ASSERT_TRUE(tap(*step2.sendSmsVerifyCodeButton()));
    ASSERT_TRUE(waitFor([&] { return step2.countdown()->isRunning(); }, 5));
    // The number and the unit are joined by a no-break space, U+00A0. An ordinary space in the
    // expected text would not match.
    EXPECT_EQ(step2.sendSmsVerifyCodeButton()->currentTitle(), "59\u00A0秒");
    EXPECT_FALSE(step2.sendSmsVerifyCodeButton()->isEnabled());
    advance(1);
    EXPECT_EQ(step2.sendSmsVerifyCodeButton()->currentTitle(), "58\u00A0秒");
    ASSERT_TRUE(tap(*step2.smsVerifyCodeTipsButton()));
    EXPECT_EQ(shownTip(), "请耐心等待，可能需要几分钟验证码才会发到你的手机上");
    auto code = standin().smsCodeForTesting("13800000003");
    ASSERT_TRUE(code);
    // Unlike the buttons of steps 1 and 3, this one can be tapped with an empty field; the check
    // happens on the tap.
    ASSERT_TRUE(tap(*step2.submitSmsVerifyCodeButton()));
    EXPECT_EQ(shownTip(), "验证码不能为空");
    // Makes sure the code is wrong: should the server have drawn "000000", "111111" is typed
    // instead.
    fill(*step2.smsVerifyCodeInput(), *code == "000000" ? "111111" : "000000");
    ASSERT_TRUE(tap(*step2.submitSmsVerifyCodeButton()));
    ASSERT_TRUE(waitFor([&] { return shownTip() == "验证码错误或已失效，请重新获取"; }, 5));
    EXPECT_EQ(page->stepIndex(), 1u);

    // The countdown gives the button back after 59 s; an expired code is refused.
    advance(58);
    // One second passed earlier and 58 more just now, 59 in all, which is the whole countdown.
    EXPECT_EQ(step2.sendSmsVerifyCodeButton()->currentTitle(), "发送验证码");
    EXPECT_TRUE(step2.sendSmsVerifyCodeButton()->isEnabled());
    // Ages the code on the server; the seconds moved by advance() were for the page's countdown.
    // The old code is then refused with the same tip as a wrong one.
    standin().advanceClockForTesting(std::chrono::seconds(300));
    fill(*step2.smsVerifyCodeInput(), *code);
    ASSERT_TRUE(tap(*step2.submitSmsVerifyCodeButton()));
    ASSERT_TRUE(waitFor([&] { return shownTip() == "验证码错误或已失效，请重新获取"; }, 5));
    ASSERT_TRUE(tap(*step2.sendSmsVerifyCodeButton()));
    ASSERT_TRUE(waitFor([&] { return step2.countdown()->isRunning(); }, 5));
    // Reads the code only after the countdown has started again, so that it is the newly sent one
    // and not the expired one.
    fill(*step2.smsVerifyCodeInput(), *standin().smsCodeForTesting("13800000003"));
    ASSERT_TRUE(tap(*step2.submitSmsVerifyCodeButton()));
    ASSERT_TRUE(waitFor([&] { return page->stepIndex() == 2; }, 5)) << shownTip();
    EXPECT_FALSE(step2.countdown()->isRunning());
    // The accepted code's reply hands the page the account's id and a token, and the last step
    // sends that token with the new password.
    EXPECT_EQ(page->userId(), "10003");
    EXPECT_FALSE(page->userToken().empty());

    // The new password: the checks, then the trimmed password is set.
    auto& step3 = *page->step3View();
    EXPECT_FALSE(step3.submitButton()->isEnabled());
    const std::tuple<const char*, const char*, const char*> checks[] = { { " ", "x", "重设密码不能为空" },
        { "reset777", "", "确认密码不能为空" }, { "reset777", "reset778", "两次密码输入不一致" } };
    // The first two rows also differ between the fields, so they show that the blank checks come
    // before the comparison. Direct calls are needed since the button is disabled for blank input.
    for (const auto& [password, confirm, tip] : checks) {
        step3.password1()->setText(password);
        step3.password2()->setText(confirm);
        step3.submitPassword();
        EXPECT_EQ(shownTip(), tip);
    }
    // The two texts differ as typed, one with a space in front and one with a space behind, but
    // are equal once trimmed.
    fill(*step3.password1(), " reset777");
    fill(*step3.password2(), "reset777 ");
    EXPECT_TRUE(step3.submitButton()->isEnabled());
    ASSERT_TRUE(tap(*step3.submitButton()));
    ASSERT_TRUE(waitFor([&] { return closed(page); }, 5));
    EXPECT_EQ(shownTip(), "密码重置成功");
    EXPECT_FALSE(UserInfo::hasLogined()) << "the reset signs nobody in";
    // Looks at the server's own record, since the success tip alone would not prove which password
    // was stored.
    auto users = standin().recordsForTesting("users");
    auto chen = std::find_if(
        users.begin(), users.end(), [](const DataItemPtr& u) { return u->getString("userId") == "10003"; });
    ASSERT_NE(chen, users.end());
    EXPECT_EQ((*chen)->getString("password"), "reset777");
    advance(2);
}

// Sets the id and the token by hand, as an accepted code would, and goes straight to the last
// step. The index 5 ends at 2.
TEST_F(RetrievePasswordTest, AnEmptySuccessMessageStillTellsTheUser)
{
    auto page = openPage("13800000003");
    page->setUserId("10003");
    page->setUserToken("proof");
    page->setStepIndex(5);
    EXPECT_EQ(page->stepIndex(), 2u) << "clamped";
    auto& step3 = *page->step3View();
    fill(*step3.password1(), "reset777");
    fill(*step3.password2(), "reset777");
    ASSERT_TRUE(tap(*step3.submitButton()));
    auto sent = service().sent(ApiPath::user::resetPassword);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ScriptedService::field(sent[0], "userToken"), "proof");
    EXPECT_EQ(ScriptedService::field(sent[0], "password"), "reset777");
    // Without a message in the reply the page shows its own text; when the server sends one, as in
    // the whole reset above, that one is shown.
    answerLast(ApiPath::user::resetPassword, R"({"result":true})");
    EXPECT_EQ(shownTip(), "新密码设置成功，请登录");
    advance(kAnimationSeconds);
    EXPECT_TRUE(closed(page));
}

} // namespace
