#include "AttachActivityView.h"

#include "kit/data/model/DataItem.h"
#include "shared/image/ImageClassGroup.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"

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
    // FIXME: StudentActivityDetailViewController::openStudentActivityDetailViewControllerWithId(relatedId) once the class news and activity pages exist.
    os::Environment::current().log().info("class circle: StudentActivityDetailViewController is not available yet (" + record->getString("relatedId") + ")");
}
