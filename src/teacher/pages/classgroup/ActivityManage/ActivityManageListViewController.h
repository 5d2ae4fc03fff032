#pragma once

#include "ManageListViewController.h"

// "活动管理": the class's activities; "新建" writes a new one, a row opens its detail.
class ActivityManageListViewController : public ManageListViewController {
public:
    static std::shared_ptr<ActivityManageListViewController> openManageListViewController(
        const std::shared_ptr<ui::ViewController>& from);
    std::string className() const override { return "ActivityManageListViewController"; }

    void rightBarButtonItemAction() override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
};
