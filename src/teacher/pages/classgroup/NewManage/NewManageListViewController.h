#pragma once

#include "teacher/pages/classgroup/ActivityManage/ManageListViewController.h"

// "新闻管理": the class's news; "新建" writes a new item, a row opens its news.
class NewManageListViewController : public ManageListViewController {
public:
    static std::shared_ptr<NewManageListViewController> openManageListViewController(
        const std::shared_ptr<ui::ViewController>& from);
    std::string className() const override { return "NewManageListViewController"; }

    void rightBarButtonItemAction() override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    std::string pageTitle() const override { return "新闻管理"; }
    DataTableCell::CellClass rowClass() const override;
    std::int32_t manageType() const override { return 1; }
};
