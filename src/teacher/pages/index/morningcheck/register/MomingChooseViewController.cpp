#include "MomingChooseViewController.h"

#include "MomingCheckViewController.h"

#include "kit/data/model/DataItem.h"

void MomingChooseViewController::viewDidLoad()
{
    MultiLayerSelector::viewDidLoad();
    setTitle("晨检");
    setMaxLevel(kLevelClass);
}

void MomingChooseViewController::selectItem(const DataItemPtr& item)
{
    if (item)
        MomingCheckViewController::openMomingCheckViewController(
            sharedController(), item->getString("id"), item->getString("schoolId"));
}
