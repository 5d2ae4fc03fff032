#include "UserRegisterViewController.h"

#include "UserRegisterStep1View.h"
#include "UserRegisterStep2View.h"
#include "UserRegisterStep3View.h"
#include "teacher/pages/account/AccountSession.h"

#include "platform/os/WeakSelf.h"
#include "shared/view/TopGuideView.h"

#include <algorithm>

void UserRegisterViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("注册");
    auto self = os::sharedSelf(this);
    topGuideView_ = TopGuideView::create();
    topGuideView_->setTitleArr({ "1输入手机号", "2输入验证码", "3设置密码" });
    topGuideView_->setStepIndex(0);
    view()->addSubview(topGuideView_);

    step1View_ = UserRegisterStep1View::create();
    step2View_ = UserRegisterStep2View::create();
    step3View_ = UserRegisterStep3View::create();
    const double top = topGuideView_->frame().maxY();
    auto place = [&](const std::shared_ptr<ui::View>& step) {
        auto frame = step->frame();
        frame.origin.y = top;
        step->setFrame(frame);
        step->setHidden(true);
        view()->addSubview(step);
    };
    step1View_->setViewController(self);
    place(step1View_);
    step2View_->setViewController(self);
    place(step2View_);
    step3View_->setViewController(self);
    place(step3View_);
    setStepIndex(0);
}

void UserRegisterViewController::setStepIndex(unsigned index)
{
    stepIndex_ = std::min(index, 2u);
    if (!isViewLoaded() || !topGuideView_)
        return;
    topGuideView_->setStepIndex(stepIndex_);
    step1View_->setHidden(stepIndex_ != 0);
    step2View_->setHidden(stepIndex_ != 1);
    step3View_->setHidden(stepIndex_ != 2);
}

void UserRegisterViewController::closeViewController(bool animated)
{
    AccountSession::closeBelowFirst(
        *this, [](ui::ViewController& page) { return dynamic_cast<UserRegisterViewController*>(&page) != nullptr; },
        animated);
}
