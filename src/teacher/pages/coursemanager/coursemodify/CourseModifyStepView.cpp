#include "CourseModifyStepView.h"

#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"

CourseModifyStepView::CourseModifyStepView()
{
    // A step starts hidden; its first showing loads it.
    ui::View::setHidden(true);
}

void CourseModifyStepView::setHidden(bool hidden)
{
    if (hidden == isHidden())
        return;
    ui::View::setHidden(hidden);
    if (hidden)
        didHide();
    else
        didShow();
}

void CourseModifyStepView::didHide()
{
    endEditing(true);
}

void CourseModifyStepView::showReplyTip(const DataResult& reply)
{
    if (reply.message().empty())
        Tips::hiddenTips();
    else
        Tips::showTipsAutoHidden(reply.message());
}
