#include "UserRegisterStep2View.h"

#include "UserRegisterViewController.h"
#include "teacher/pages/account/AccountSession.h"
#include "teacher/pages/account/SmsCodeCountdown.h"
#include "teacher/pages/account/SmsCodeForm.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInputTraits.h"
#include "shared/api/ApiUser.h"
#include "shared/util/ViewUtil.h"

std::shared_ptr<UserRegisterStep2View> UserRegisterStep2View::create()
{
    auto view = std::make_shared<UserRegisterStep2View>();
    view->build();
    return view;
}

void UserRegisterStep2View::build()
{
    const double w = ui::Screen::kWidth;
    setFrame({ 0, 0, w, 20 });
    setBackgroundColor(ui::Color::white());
    std::weak_ptr<ui::TextFieldDelegate> delegate = os::sharedSelf(this);

    codeField_ = ViewUtil::inputNumber("请输入短信验证码", { w - 20 - 75, 50 }, delegate);
    codeField_->setFrame({ 10, 0, w - 20 - 75, 50 });
    addSubview(codeField_);
    resendButton_ = ViewUtil::buttonSmoothBlue(
        SmsCodeForm::kSendTitle, { 75, 30 }, os::bindWeak(this, &UserRegisterStep2View::sendVerifyCode));
    resendButton_->setFrame({ codeField_->frame().maxX(), codeField_->frame().midY() - 15, 75, 30 });
    resendButton_->layer().cornerRadius = 2;
    resendButton_->titleLabel().setFont(ui::Font::systemFont(12));
    addSubview(resendButton_);
    auto line = ViewUtil::lineGrayHorizontal(w);
    line->setBackgroundColor(ui::Color::hex(0x0066CC));
    auto lineFrame = line->frame();
    lineFrame.origin = { 0, codeField_->frame().maxY() };
    line->setFrame(lineFrame);
    addSubview(line);

    submitButton_ = ViewUtil::buttonOrange(
        "提交验证码", { w - 20, 40 }, os::bindWeak(this, &UserRegisterStep2View::submitVerifyCode));
    submitButton_->setFrame({ 10, line->frame().maxY() + 10, w - 20, 40 });
    submitButton_->setEnabled(false);
    addSubview(submitButton_);
    setFrame({ 0, 0, w, submitButton_->frame().maxY() + 10 });

    form_ = SmsCodeForm::create(SmsCodeForm::Code::Register, AccountSession::kBusyTip, resendButton_);
    textObserver_ = os::Environment::current().notificationCenter().addObserver(ui::kTextFieldTextDidChangeNotification,
        codeField_.get(), os::bindWeak(this, &UserRegisterStep2View::textFieldDidChanged));
}

void UserRegisterStep2View::setHidden(bool hidden)
{
    ui::View::setHidden(hidden);
    auto page = viewController_.lock();
    if (!hidden && page && page->stepIndex() == 1)
        startCountSeconds();
}

void UserRegisterStep2View::startCountSeconds()
{
    form_->countdown()->start();
}

void UserRegisterStep2View::updateCountSeconds()
{
    form_->countdown()->tick();
}

void UserRegisterStep2View::textFieldDidChanged(const os::Notification&)
{
    submitButton_->setEnabled(!NSStringMisc::trim(codeField_->text()).empty());
}

bool UserRegisterStep2View::textFieldShouldReturn(ui::TextField&)
{
    return false;
}

void UserRegisterStep2View::sendVerifyCode()
{
    auto page = viewController_.lock();
    if (!page)
        return;
    form_->send(page->phone());
}

void UserRegisterStep2View::submitVerifyCode()
{
    const std::string code = NSStringMisc::trim(codeField_->text());
    if (!SmsCodeForm::filled(code, "请输入验证码"))
        return;
    auto page = viewController_.lock();
    if (!page)
        return;
    Tips::showTips(AccountSession::kBusyTip);
    form_->check(page->phone(), code,
        os::bindWeak(this, [](UserRegisterStep2View& self, const std::string& userId, const std::string& userToken) {
            auto page = self.viewController_.lock();
            if (!page)
                return;
            page->setUserId(userId);
            page->setUserToken(userToken);
            page->setStepIndex(2);
        }));
}

const std::shared_ptr<SmsCodeCountdown>& UserRegisterStep2View::countdown() const
{
    return form_->countdown();
}
