#include "GrowthRecordTabViewController.h"

#include "shared/pages/growth/LogPublishViewController.h"
#include "shared/pages/growth/LogViewController.h"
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
    LogViewController::openLogViewController(id);
}

void GrowthRecordTabViewController::onPublish()
{
    LogPublishViewController::openLogPublishViewController("");
}
