#include "AttachActivityView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "shared/image/ImageClassGroup.h"
#include "teacher/util/TeacherPages.h"

std::shared_ptr<AttachActivityView> AttachActivityView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<AttachActivityView>(frame);
    view->build("活动", ImageClassGroup::classring_class_activity());
    return view;
}

void AttachActivityView::onTouch()
{
    auto record = detail();
    if (!record)
        return;
    TeacherPages::links().openStudentActivityDetail(
        ControllerPresenter::presenterFor(*this), record->getString("relatedId"));
}
