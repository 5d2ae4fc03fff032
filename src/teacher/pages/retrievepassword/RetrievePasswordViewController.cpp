#include "RetrievePasswordViewController.h"

#include "RetrievePasswordStep1View.h"
#include "RetrievePasswordStep2View.h"
#include "RetrievePasswordStep3View.h"

#include "kit/category/ControllerPresenter.h"
#include "platform/os/TextPattern.h"
#include "platform/os/WeakSelf.h"

void RetrievePasswordViewController::openWithPhone(
    const std::shared_ptr<ui::ViewController>& from, const std::string& phone)
{
    auto page = create<RetrievePasswordViewController>();
    static const os::TextPattern kRetrieveDigits("^\\d+$");
    if (kRetrieveDigits.matches(phone))
        page->phone_ = phone;
    page->showBaseViewController(from);
}

void RetrievePasswordViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("找回密码");
    auto self = os::sharedSelf(this);
    step1View_ = RetrievePasswordStep1View::create();
    step2View_ = RetrievePasswordStep2View::create();
    step3View_ = RetrievePasswordStep3View::create();
    step1View_->setViewController(self);
    step1View_->setPhone(phone_);
    step2View_->setViewController(self);
    step3View_->setViewController(self);
    wizard_.build(*view(), { "1验证账号", "2验证手机", "3重设密码" },
        { StepWizard::step(step1View_), StepWizard::step(step2View_), StepWizard::step(step3View_) });
    setStepIndex(0);
}

void RetrievePasswordViewController::setStepIndex(unsigned index)
{
    stepIndex_ = wizard_.clamp(index);
    wizard_.show(stepIndex_);
}
