#include "StepWizard.h"

#include "platform/ui/View.h"
#include "shared/view/TopGuideView.h"

#include <algorithm>

void StepWizard::build(ui::View& page, const std::vector<std::string>& titles, std::vector<Step> steps)
{
    topGuideView_ = TopGuideView::create();
    topGuideView_->setTitleArr(titles);
    topGuideView_->setStepIndex(0);
    page.addSubview(topGuideView_);
    steps_ = std::move(steps);
    const double top = topGuideView_->frame().maxY();
    for (const auto& step : steps_) {
        auto frame = step.view->frame();
        frame.origin.y = top;
        step.view->setFrame(frame);
        step.view->setHidden(true);
        page.addSubview(step.view);
    }
}

unsigned StepWizard::clamp(unsigned index) const
{
    return std::min(index, steps_.empty() ? 2u : unsigned(steps_.size() - 1));
}

void StepWizard::show(unsigned index)
{
    if (!topGuideView_)
        return;
    const unsigned shown = clamp(index);
    topGuideView_->setStepIndex(shown);
    for (std::size_t i = 0; i < steps_.size(); ++i)
        steps_[i].setHidden(i != shown);
}
