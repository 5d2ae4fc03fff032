#include "UserRegisterViewController.h"

#include "UserRegisterStep1View.h"
#include "UserRegisterStep2View.h"
#include "UserRegisterStep3View.h"
#include "teacher/pages/account/AccountSession.h"

#include "platform/os/WeakSelf.h"

void UserRegisterViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("注册");
    auto self = os::sharedSelf(this);
    step1View_ = UserRegisterStep1View::create();
    step2View_ = UserRegisterStep2View::create();
    step3View_ = UserRegisterStep3View::create();
    step1View_->setViewController(self);
    step2View_->setViewController(self);
    step3View_->setViewController(self);
    wizard_.build(*view(), { "1输入手机号", "2输入验证码", "3设置密码" },
        { StepWizard::step(step1View_), StepWizard::step(step2View_), StepWizard::step(step3View_) });
    setStepIndex(0);
}

void UserRegisterViewController::setStepIndex(unsigned index)
{
    stepIndex_ = wizard_.clamp(index);
    wizard_.show(stepIndex_);
}

void UserRegisterViewController::closeViewController(bool animated)
{
    AccountSession::closeBelowFirst(
        *this, [](ui::ViewController& page) { return dynamic_cast<UserRegisterViewController*>(&page) != nullptr; },
        animated);
}
