#include "CourseModifyStepView.h"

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
