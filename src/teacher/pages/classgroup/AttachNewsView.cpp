#include "AttachNewsView.h"

#include "kit/data/model/DataItem.h"
#include "shared/image/ImageClassGroup.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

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
    // FIXME: StudentNewsDetailViewController::openStudentNewsDetailViewControllerWithId(relatedId) once the class news and activity pages exist.
    os::Environment::current().log().info("class circle: StudentNewsDetailViewController is not available yet (" + record->getString("relatedId") + ")");
}
