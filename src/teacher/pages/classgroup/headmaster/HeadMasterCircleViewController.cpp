#include "HeadMasterCircleViewController.h"

#include "HomeHeaderMasterViewController.h"

#include "kit/data/model/DataItem.h"
#include "shared/util/UserInfo.h"

void HeadMasterCircleViewController::viewDidLoad()
{
    MultiLayerSelector::viewDidLoad();
    setTitle("班级圈");
    setMaxLevel(kLevelClass);
}

void HeadMasterCircleViewController::selectItem(const DataItemPtr& item)
{
    if (!item)
        return;
    UserInfo::setClassId(item->getString("id"));
    BaseViewController::showBaseViewControllerWithNavBar<HomeHeaderMasterViewController>(sharedController());
}
