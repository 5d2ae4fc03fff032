#include "ActivityManageListViewController.h"

#include "AddActivityViewController.h"
#include "studentActivity/StudentActivityDetailViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"

std::shared_ptr<ActivityManageListViewController> ActivityManageListViewController::openManageListViewController(
    const std::shared_ptr<ui::ViewController>& from)
{
    return showBaseViewControllerWithNavBar<ActivityManageListViewController>(from);
}

void ActivityManageListViewController::rightBarButtonItemAction()
{
    AddActivityViewController::openAddActivityViewControllerWithId(sharedController(), std::nullopt);
}

void ActivityManageListViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (row && !row->getString("id").empty())
        StudentActivityDetailViewController::openStudentActivityDetailViewControllerWithId(
            sharedController(), row->getString("id"));
}
