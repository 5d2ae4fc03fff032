#include "ClassManagementViewController.h"

#include "ClassDetailViewController.h"

#include "kit/data/model/DataItem.h"

void ClassManagementViewController::viewDidLoad()
{
    MultiLayerSelector::viewDidLoad();
    setTitle("学生档案");
    setMaxLevel(kLevelClass);
}

void ClassManagementViewController::selectItem(const DataItemPtr& item)
{
    ClassDetailViewController::openClassDetailViewController(
        sharedController(), item->getString("id"), item->getString("name"), item->getString("schoolId"));
}
