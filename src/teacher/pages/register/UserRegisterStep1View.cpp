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
    auto view = std::make_shared<UserRegisterStep1View>();
    view->build();
    return view;
}

void UserRegisterStep1View::build()
{
    const double w = ui::Screen::kWidth;
    setFrame({ 0, 0, w, 20 });
    setBackgroundColor(ui::Color::white());
    std::weak_ptr<ui::TextFieldDelegate> delegate = os::sharedSelf(this);

    phoneField_ = ViewUtil::inputNumber("请输入手机号", { w - 20, 50 }, delegate);
    phoneField_->setFrame({ 10, 0, w - 20, 50 });
    addSubview(phoneField_);
    auto line = ViewUtil::lineGrayHorizontal(w);
    line->setBackgroundColor(ui::Color::hex(0x0066CC));
    auto lineFrame = line->frame();
    lineFrame.origin = { 0, phoneField_->frame().maxY() };
    line->setFrame(lineFrame);
    addSubview(line);

    sendButton_ = ViewUtil::buttonOrange(
        "发送验证码", { w - 20, 40 }, os::bindWeak(this, &UserRegisterStep1View::onSendRegisterCode));
    sendButton_->setFrame({ 10, line->frame().maxY() + 10, w - 20, 40 });
    sendButton_->setEnabled(false);
    addSubview(sendButton_);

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

    setFrame({ 0, 0, w, agreementView_->frame().maxY() + 10 });
    textObserver_ = os::Environment::current().notificationCenter().addObserver(ui::kTextFieldTextDidChangeNotification,
        phoneField_.get(), os::bindWeak(this, &UserRegisterStep1View::textFieldDidChanged));
}

void UserRegisterStep1View::textFieldDidChanged(const os::Notification&)
{
    sendButton_->setEnabled(!NSStringMisc::trim(phoneField_->text()).empty());
}

bool UserRegisterStep1View::textFieldShouldReturn(ui::TextField&)
{
    return false;
}

void UserRegisterStep1View::onSendRegisterCode()
{
    if (!agreementView_->checked()) {
        Tips::showTipsAutoHidden(kAgreementTip);
        return;
    }
    const std::string phone = NSStringMisc::trim(phoneField_->text());
    if (phone.empty()) {
        Tips::showTipsAutoHidden(kEmptyPhoneTip);
        return;
    }
    Tips::showTips(AccountSession::kBusyTip);
    ApiUser::sendRegisterCode(phone,
        os::bindWeak(
            this, [phone](UserRegisterStep1View& self, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
                if (!reply)
                    return;
                Tips::showTipsAutoHidden(reply->message());
                if (reply->hasError())
                    return;
                if (auto page = self.viewController_.lock()) {
                    page->setPhone(phone);
                    page->setStepIndex(1);
                }
            }));
}
