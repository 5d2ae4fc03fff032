#include "UserMyPassordViewController.h"

#include "ChangedPassowViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/TextPattern.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInputTraits.h"
#include "shared/api/ApiUser.h"
#include "shared/util/ViewUtil.h"
#include "teacher/pages/account/AccountSession.h"
#include "teacher/pages/account/SmsCodeCountdown.h"
#include "teacher/pages/account/SmsCodeForm.h"

void UserMyPassordViewController::openWithPhone(
    const std::shared_ptr<ui::ViewController>& from, const std::string& phone)
{
    auto page = create<UserMyPassordViewController>();
    static const os::TextPattern kDigits("^\\d+$");
    if (kDigits.matches(phone))
        page->phone_ = phone;
    page->setShowNavBar(true);
    page->showBaseViewController(from);
}

void UserMyPassordViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("找回密码");
    auto& root = *view();
    const double w = root.frame().width();
    const auto delegate = os::sharedSelf(this);

    auto rows = SmsCodeForm::phoneRows(w, delegate, os::bindWeak(this, &UserMyPassordViewController::getSmsVerifyCode));
    phoneView_ = rows.phoneRow;
    phoneInputView_ = rows.phoneField;
    phoneInputView_->setText(phone_);
    submitButton_ = rows.codeButton;
    identifyView_ = rows.codeRow;
    identifyInputView_ = rows.codeField;
    root.addSubview(phoneView_);
    root.addSubview(identifyView_);

    nextBtton_ = AccountSession::greenButton("下一步", identifyView_->frame().maxY() + 20, w, 44, 22);
    nextBtton_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, &UserMyPassordViewController::jumptoNext));
    root.addSubview(nextBtton_);

    form_ = SmsCodeForm::create(SmsCodeForm::Code::Recover, AccountSession::kWaitTip, submitButton_);
    textObserver_ = os::Environment::current().notificationCenter().addObserver(ui::kTextFieldTextDidChangeNotification,
        phoneInputView_.get(), os::bindWeak(this, &UserMyPassordViewController::textFieldDidChanged));
}

void UserMyPassordViewController::textFieldDidChanged(const os::Notification&)
{
    submitButton_->setEnabled(!NSStringMisc::trim(phoneInputView_->text()).empty());
}

bool UserMyPassordViewController::textFieldShouldReturn(ui::TextField&)
{
    return false;
}

void UserMyPassordViewController::startCountSeconds()
{
    form_->countdown()->start();
}

void UserMyPassordViewController::updateCountSeconds()
{
    form_->countdown()->tick();
}

void UserMyPassordViewController::getSmsVerifyCode()
{
    const std::string phone = NSStringMisc::trim(phoneInputView_->text());
    if (!SmsCodeForm::filled(phone, "请输入手机号"))
        return;
    form_->send(phone);
}

void UserMyPassordViewController::jumptoNext()
{
    phone_ = NSStringMisc::trim(phoneInputView_->text());
    const std::string code = NSStringMisc::trim(identifyInputView_->text());
    if (!SmsCodeForm::filled(phone_, "请输入手机号") || !SmsCodeForm::filled(code, "请输入验证码"))
        return;
    form_->check(phone_, code,
        os::bindWeak(
            this, [](UserMyPassordViewController& page, const std::string& userId, const std::string& userToken) {
                page.userId_ = userId;
                page.userToken_ = userToken;
                auto next = ChangedPassowViewController::openChangedPassowViewController(
                    page.sharedController(), page.phone_);
                next->setViewController(std::static_pointer_cast<UserMyPassordViewController>(page.sharedController()));
            }));
}

const std::shared_ptr<SmsCodeCountdown>& UserMyPassordViewController::countdown() const
{
    static const std::shared_ptr<SmsCodeCountdown> kNotLoaded;
    return form_ ? form_->countdown() : kNotLoaded;
}
