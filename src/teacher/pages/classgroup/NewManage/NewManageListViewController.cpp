#include "NewManageListViewController.h"

#include "AddNewsViewController.h"
#include "NewManageListCell.h"
#include "studentNews/StudentNewsDetailViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"

std::shared_ptr<NewManageListViewController> NewManageListViewController::openManageListViewController()
{
    return showBaseViewControllerWithNavBar<NewManageListViewController>();
}

DataTableCell::CellClass NewManageListViewController::rowClass() const
{
    return DataTableCell::cls<NewManageListCell>();
}

void NewManageListViewController::rightBarButtonItemAction()
{
    AddNewsViewController::openAddNewsViewControllerWithId(std::nullopt);
}

void NewManageListViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (row && !row->getString("id").empty())
        StudentNewsDetailViewController::openStudentNewsDetailViewControllerWithId(row->getString("id"));
}
