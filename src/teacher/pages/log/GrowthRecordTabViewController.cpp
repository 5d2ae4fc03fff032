/*
 * Hooks the growth log into the base selector: a bar button is added once the view has loaded, and
 * an id picked in the selector becomes the timeline page.
 */
#include "GrowthRecordTabViewController.h"

#include "platform/os/WeakSelf.h"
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
    // Bound weakly, so the stored handler does not keep the page alive.
    navigationItem().setRightBarButtonItem(
        ViewUtil::barButton("发布", os::bindWeak(this, [](GrowthRecordTabViewController& self) { self.onPublish(); })));
}

void GrowthRecordTabViewController::onSelect(const std::string& id)
{
    LogViewController::openLogViewController(sharedController(), id);
}

void GrowthRecordTabViewController::onPublish()
{
    LogPublishViewController::openLogPublishViewController(sharedController(), "");
}
