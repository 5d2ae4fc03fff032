#include "UserRegisterStep1View.h"

#include "CommonAgreementView.h"
#include "UserRegisterViewController.h"
#include "teacher/pages/account/AccountSession.h"

#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhoneNumber.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInputTraits.h"
#include "shared/api/ApiUser.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr const char* kAgreementTip = "必须同意Orvalis用户协定后才能进行下一步操作";
constexpr const char* kEmptyPhoneTip = "请输入手机号码";

} // namespace

std::shared_ptr<UserRegisterStep1View> UserRegisterStep1View::create()
{
    return makeStep<UserRegisterStep1View>();
}

void UserRegisterStep1View::build()
{
    const double w = beginStep();
    phoneField_ = ViewUtil::inputPhone("请输入手机号", { w - 20, 50 }, inputDelegate());
    phoneField_->setFrame({ 10, 0, w - 20, 50 });
    addSubview(phoneField_);
    auto line = AccountSession::blueLine(w, 0, phoneField_->frame().maxY());
    addSubview(line);

    sendButton_ = addOrangeButton(
        "发送验证码", line->frame().maxY(), os::bindWeak(this, &UserRegisterStep1View::onSendRegisterCode));
    sendButton_->setEnabled(false);

    agreementView_ = CommonAgreementView::create();
    agreementView_->setAgreementPrefix("我已经阅读并同意");
    agreementView_->setAgreementName("Orvalis用户协定");
    agreementView_->setAgreementContentUrl(AccountSession::agreementUrl());
    agreementView_->setAgreementContentTitle("用户服务协议");
    agreementView_->updateLabel();
    auto agreementFrame = agreementView_->frame();
    agreementFrame.origin = { 0, sendButton_->frame().maxY() + 10 };
    agreementView_->setFrame(agreementFrame);
    agreementView_->setChecked(true);
    addSubview(agreementView_);

    endStep(agreementView_->frame().maxY());
    observeText(phoneField_.get(), os::bindWeak(this, &UserRegisterStep1View::textFieldDidChanged));
}

void UserRegisterStep1View::textFieldDidChanged(const os::Notification&)
{
    sendButton_->setEnabled(!NSStringMisc::trim(phoneField_->text()).empty());
}

void UserRegisterStep1View::onSendRegisterCode()
{
    if (!agreementView_->checked()) {
        Tips::showTipsAutoHidden(kAgreementTip);
        return;
    }
    // The number in its one form: the code, the proof and the account are its.
    const std::string phone = services::PhoneNumber::normalized(phoneField_->text());
    if (phone.empty()) {
        Tips::showTipsAutoHidden(kEmptyPhoneTip);
        return;
    }
    Tips::showTips(AccountSession::kBusyTip);
    ApiUser::sendRegisterCode(phone,
        os::bindWeak(
            this, [phone](UserRegisterStep1View& self, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
                AccountWizardViewController::phoneChecked(self.viewController_, phone, reply);
            }));
}
