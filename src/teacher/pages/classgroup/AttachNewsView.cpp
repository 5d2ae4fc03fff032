#include "AttachNewsView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "shared/image/ImageClassGroup.h"
#include "teacher/util/TeacherPages.h"

std::shared_ptr<AttachNewsView> AttachNewsView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<AttachNewsView>(frame);
    view->build("新闻", ImageClassGroup::classring_class_news());
    return view;
}

void AttachNewsView::onTouch()
{
    auto record = detail();
    if (!record)
        return;
    TeacherPages::links().openStudentNewsDetail(
        ControllerPresenter::presenterFor(*this), record->getString("relatedId"));
}
