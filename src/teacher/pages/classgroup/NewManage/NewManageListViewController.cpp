#include "NewManageListViewController.h"

#include "AddNewsViewController.h"
#include "NewManageListCell.h"
#include "studentNews/StudentNewsDetailViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"

std::shared_ptr<NewManageListViewController> NewManageListViewController::openManageListViewController(
    const std::shared_ptr<ui::ViewController>& from)
{
    return showBaseViewControllerWithNavBar<NewManageListViewController>(from);
}

DataTableCell::CellClass NewManageListViewController::rowClass() const
{
    return DataTableCell::cls<NewManageListCell>();
}

void NewManageListViewController::rightBarButtonItemAction()
{
    AddNewsViewController::openAddNewsViewControllerWithId(sharedController(), std::nullopt);
}

void NewManageListViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (row && !row->getString("id").empty())
        StudentNewsDetailViewController::openStudentNewsDetailViewControllerWithId(
            sharedController(), row->getString("id"));
}
