#include "UserMyPassordViewController.h"

#include "ChangedPassowViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInputTraits.h"
#include "shared/api/ApiUser.h"
#include "shared/util/ViewUtil.h"
#include "teacher/pages/register/AccountSession.h"
#include "teacher/pages/register/SmsCodeCountdown.h"

#include <regex>

void UserMyPassordViewController::openWithPhone(const std::string& phone)
{
    auto from = AppControllers::mostRecentController();
    auto page = create<UserMyPassordViewController>();
    static const std::regex kDigits("^\\d+$");
    if (std::regex_match(phone, kDigits))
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
    std::weak_ptr<ui::TextFieldDelegate> delegate = std::shared_ptr<ui::TextFieldDelegate>(sharedController(), this);

    phoneInputView_ = ViewUtil::inputNumber("请输入手机号", { w - 70, 49 }, delegate);
    phoneInputView_->setText(phone_);
    phoneView_ = AccountSession::labelledRow(10, w, "手机号 :", 60, phoneInputView_, w - 70);
    submitButton_ = ViewUtil::buttonOrange("获取验证码", { 86, 43 }, os::bindWeak(this, &UserMyPassordViewController::getSmsVerifyCode));
    submitButton_->setFrame({ w - 1 - 86, phoneInputView_->frame().midY() - 21.5, 86, 43 });
    phoneView_->addSubview(submitButton_);
    root.addSubview(phoneView_);

    identifyInputView_ = ViewUtil::inputNumber("请输入验证码", { w - 78, 49 }, delegate);
    identifyView_ = AccountSession::labelledRow(phoneView_->frame().maxY() + 1, w, "验证码 :", 60, identifyInputView_, w - 78);
    root.addSubview(identifyView_);

    nextBtton_ = AccountSession::greenButton("下一步", identifyView_->frame().maxY() + 20, w, 44, 22);
    nextBtton_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &UserMyPassordViewController::jumptoNext));
    root.addSubview(nextBtton_);

    countdown_ = SmsCodeCountdown::create(
        submitButton_, [](int remaining) { return "重新获取(" + std::to_string(remaining) + ")"; }, "发送验证码");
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
    countdown_->start();
}

void UserMyPassordViewController::updateCountSeconds()
{
    countdown_->tick();
}

void UserMyPassordViewController::getSmsVerifyCode()
{
    const std::string phone = NSStringMisc::trim(phoneInputView_->text());
    if (phone.empty()) {
        Tips::showTipsAutoHidden("请输入手机号");
        return;
    }
    Tips::showTips(AccountSession::kWaitTip);
    ApiUser::sendCode(phone,
        os::bindWeak(this, [](UserMyPassordViewController& page, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
            if (!reply)
                return;
            Tips::showTipsAutoHidden(reply->message());
            if (!reply->hasError())
                page.startCountSeconds();
        }));
}

void UserMyPassordViewController::jumptoNext()
{
    phone_ = NSStringMisc::trim(phoneInputView_->text());
    const std::string code = NSStringMisc::trim(identifyInputView_->text());
    if (phone_.empty()) {
        Tips::showTipsAutoHidden("请输入手机号");
        return;
    }
    if (code.empty()) {
        Tips::showTipsAutoHidden("请输入验证码");
        return;
    }
    ApiUser::validateCode(phone_, code,
        os::bindWeak(this, [](UserMyPassordViewController& page, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
            if (!reply)
                return;
            Tips::showTipsAutoHidden(reply->message());
            if (reply->hasError())
                return;
            page.countdown_->stop();
            const auto& detail = reply->detailinfo();
            page.userId_ = detail ? detail->getString("userId") : std::string();
            page.userToken_ = detail ? detail->getString("userToken") : std::string();
            auto next = ChangedPassowViewController::openChangedPassowViewController(page.phone_);
            next->setViewController(std::static_pointer_cast<UserMyPassordViewController>(page.sharedController()));
        }));
}
