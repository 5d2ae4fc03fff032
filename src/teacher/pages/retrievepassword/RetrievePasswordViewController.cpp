#include "RetrievePasswordViewController.h"

#include "RetrievePasswordStep1View.h"
#include "RetrievePasswordStep2View.h"
#include "RetrievePasswordStep3View.h"

#include "kit/category/ControllerPresenter.h"
#include "platform/os/WeakSelf.h"
#include "shared/view/TopGuideView.h"

#include <algorithm>
#include <regex>

void RetrievePasswordViewController::openWithPhone(const std::string& phone)
{
    auto from = ControllerPresenter::topController();
    auto page = create<RetrievePasswordViewController>();
    static const std::regex kRetrieveDigits("^\\d+$");
    if (std::regex_match(phone, kRetrieveDigits))
        page->phone_ = phone;
    page->showBaseViewController(from);
}

void RetrievePasswordViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("找回密码");
    auto self = os::sharedSelf(this);
    topGuideView_ = TopGuideView::create();
    topGuideView_->setTitleArr({ "1验证账号", "2验证手机", "3重设密码" });
    topGuideView_->setStepIndex(0);
    view()->addSubview(topGuideView_);

    step1View_ = RetrievePasswordStep1View::create();
    step2View_ = RetrievePasswordStep2View::create();
    step3View_ = RetrievePasswordStep3View::create();
    const double top = topGuideView_->frame().maxY();
    auto place = [&](const std::shared_ptr<ui::View>& step) {
        auto frame = step->frame();
        frame.origin.y = top;
        step->setFrame(frame);
        step->setHidden(true);
        view()->addSubview(step);
    };
    step1View_->setViewController(self);
    step1View_->setPhone(phone_);
    place(step1View_);
    step2View_->setViewController(self);
    place(step2View_);
    step3View_->setViewController(self);
    place(step3View_);
    setStepIndex(0);
}

void RetrievePasswordViewController::setStepIndex(unsigned index)
{
    stepIndex_ = std::min(index, 2u);
    if (!isViewLoaded() || !topGuideView_)
        return;
    topGuideView_->setStepIndex(stepIndex_);
    step1View_->setHidden(stepIndex_ != 0);
    step2View_->setHidden(stepIndex_ != 1);
    step3View_->setHidden(stepIndex_ != 2);
}
