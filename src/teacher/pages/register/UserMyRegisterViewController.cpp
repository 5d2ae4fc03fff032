/*
 * Proves that the user holds a phone number before registration goes on. The page lays out the
 * phone and code rows and leaves sending, checking and the countdown to a shared SmsCodeForm. A
 * code that passes yields a user id and token, which travel as the phone proof to the identity
 * page together with the number. form_ exists only after viewDidLoad, and the methods that send,
 * check or count rely on it.
 */
#include "UserMyRegisterViewController.h"

#include "ChooseIdentityViewController.h"
#include "teacher/pages/account/AccountSession.h"
#include "teacher/pages/account/SmsCodeCountdown.h"
#include "teacher/pages/account/SmsCodeForm.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhoneNumber.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/TextMetrics.h"
#include "shared/api/ApiUser.h"
#include "shared/pages/web/WebpageViewController.h"
#include "shared/util/ViewUtil.h"

void UserMyRegisterViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("注册");
    auto& root = *view();
    const double w = root.frame().width();
    const double h = root.frame().height();
    const auto delegate = os::sharedSelf(this);

    // The row builder returns the views and takes the code button's action, so ongetRegisterCode
    // is bound here and not with addTarget as for the other buttons.
    auto rows
        = SmsCodeForm::phoneRows(w, delegate, os::bindWeak(this, &UserMyRegisterViewController::ongetRegisterCode));
    phoneRow_ = rows.phoneRow;
    phoneField_ = rows.phoneField;
    codeButton_ = rows.codeButton;
    codeRow_ = rows.codeRow;
    codeField_ = rows.codeField;
    root.addSubview(phoneRow_);
    root.addSubview(codeRow_);

    registerButton_ = AccountSession::greenButton("注册", codeRow_->frame().maxY() + 20, w, 44, 20);
    registerButton_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, &UserMyRegisterViewController::registerLogin));
    root.addSubview(registerButton_);

    // The note is placed from the bottom of the page. With a height of 568 and a line height of 15
    // its top is 568 - 90 - 15 = 463, so it ends at 478 and the agreement button starts at 483.
    const double lineHeight = ui::TextMetrics::lineHeight(ui::Font::systemFont(12));
    agreementNote_ = ViewUtil::labelBlack(12);
    agreementNote_->setText("轻触上面的注册按钮，即表示您同意");
    agreementNote_->setTextColor(ui::Color::hex(0x666666));
    agreementNote_->setTextAlignment(ui::TextAlignment::Center);
    agreementNote_->setFrame({ (w - 200) / 2, h - 90 - lineHeight, 200, lineHeight });
    root.addSubview(agreementNote_);
    agreementButton_ = ui::Button::create(
        ui::ButtonType::Custom, { (w - 120) / 2, agreementNote_->frame().maxY() + 5, 120, lineHeight });
    agreementButton_->setTitle(std::string("《Orvalis用户协议》"));
    agreementButton_->setTitleColor(ui::Color::hex(0x5168FC));
    agreementButton_->titleLabel().setFont(ui::Font::systemFont(12));
    agreementButton_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, &UserMyRegisterViewController::jumpToH5));
    root.addSubview(agreementButton_);

    // Must come after the rows are taken over, as the form is given codeButton_ to work with.
    form_ = SmsCodeForm::create(SmsCodeForm::Code::Register, AccountSession::kWaitTip, codeButton_);
    // Only changes in the phone field are watched, because the code button depends on that field
    // alone.
    textObserver_ = os::Environment::current().notificationCenter().addObserver(ui::kTextFieldTextDidChangeNotification,
        phoneField_.get(), os::bindWeak(this, &UserMyRegisterViewController::textFieldDidChanged));
}

// The text is trimmed first, so a number field holding only spaces keeps the code button disabled.
void UserMyRegisterViewController::textFieldDidChanged(const os::Notification&)
{
    codeButton_->setEnabled(!NSStringMisc::trim(phoneField_->text()).empty());
}

bool UserMyRegisterViewController::textFieldShouldReturn(ui::TextField&)
{
    return false;
}

// Needs a loaded view: form_ is used without a test here, and likewise in updateCountSeconds.
void UserMyRegisterViewController::startCountSeconds()
{
    form_->countdown()->start();
}

void UserMyRegisterViewController::updateCountSeconds()
{
    form_->countdown()->tick();
}

// The number is normalised before the empty test, so input that normalises to nothing counts as
// missing and no code is requested.
void UserMyRegisterViewController::ongetRegisterCode()
{
    const std::string phone = services::PhoneNumber::normalized(phoneField_->text());
    if (!SmsCodeForm::filled(phone, "请输入手机号"))
        return;
    form_->send(phone);
}

void UserMyRegisterViewController::registerLogin()
{
    // The number is kept in a member because the callback below needs it after this method has
    // returned. It is normalised just as in ongetRegisterCode, so the same input gives the same
    // number for sending and checking.
    phone_ = services::PhoneNumber::normalized(phoneField_->text());
    const std::string code = NSStringMisc::trim(codeField_->text());
    // The phone is tested first and the test stops at the first gap, so with both fields empty
    // only the phone prompt is raised.
    if (!SmsCodeForm::filled(phone_, "请输入手机号") || !SmsCodeForm::filled(code, "请输入验证码"))
        return;
    form_->check(phone_, code,
        os::bindWeak(
            this, [](UserMyRegisterViewController& page, const std::string& userId, const std::string& userToken) {
                // The id and token are bundled into one proof here, and the later pages pass it on
                // for their uploads and for making the account.
                ChooseIdentityViewController::openChooseIdentityViewController(
                    page.sharedController(), page.phone_, PhoneProof { userId, userToken });
            }));
}

void UserMyRegisterViewController::jumpToH5()
{
    WebpageViewController::openUrl(sharedController(), AccountSession::agreementUrl(), "用户服务协议");
}

// The return type is a reference, so before the view loads there must be an object that outlives
// the call; the static empty pointer serves for that. Callers should therefore test the result for
// null.
const std::shared_ptr<SmsCodeCountdown>& UserMyRegisterViewController::countdown() const
{
    static const std::shared_ptr<SmsCodeCountdown> kNotLoaded;
    return form_ ? form_->countdown() : kNotLoaded;
}
