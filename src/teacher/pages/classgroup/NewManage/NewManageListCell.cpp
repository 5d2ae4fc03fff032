#include "NewManageListCell.h"

#include "AddNewsViewController.h"
#include "NewManageListViewController.h"

#include "kit/listview/ListView.h"

std::shared_ptr<ManageListViewController> NewManageListCell::ownPage() const
{
    auto list = listView();
    return list ? std::dynamic_pointer_cast<NewManageListViewController>(list->ctrl()) : nullptr;
}

void NewManageListCell::openEditor(const std::string& id) const
{
    AddNewsViewController::openAddNewsViewControllerWithId(ownPage(), id);
}
