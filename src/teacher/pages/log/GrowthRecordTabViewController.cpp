#include "GrowthRecordTabViewController.h"

#include "shared/util/ViewUtil.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/ui/NavigationItem.h"

void GrowthRecordTabViewController::viewDidLoad()
{
    MultiLayerSelector::viewDidLoad();
    setTitle("成长日志");
    std::weak_ptr<GrowthRecordTabViewController> weak
        = std::static_pointer_cast<GrowthRecordTabViewController>(sharedController());
    navigationItem().setRightBarButtonItem(ViewUtil::barButton("发布", [weak] {
        if (auto self = weak.lock())
            self->onPublish();
    }));
}

void GrowthRecordTabViewController::onSelect(const std::string& id)
{
    // FIXME: open LogViewController::openLogViewController(id) once the growth-record pages exist.
    os::Environment::current().log().info("growth log: LogViewController is not built yet (child " + id + ")");
}

void GrowthRecordTabViewController::onPublish()
{
    // FIXME: open LogPublishViewController::openLogPublishViewController with no child once the
    // growth-record pages exist.
    os::Environment::current().log().info("growth log: LogPublishViewController is not built yet");
}
