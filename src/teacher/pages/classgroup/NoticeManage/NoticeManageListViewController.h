#pragma once

#include "teacher/pages/classgroup/ActivityManage/ManageListViewController.h"

// "通知列表": the class's notices with their read counts; "新建" writes a
// new notice; a row itself opens nothing, only its buttons act.
class NoticeManageListViewController : public ManageListViewController {
public:
    static std::shared_ptr<NoticeManageListViewController> openManageListViewController(
        const std::shared_ptr<ui::ViewController>& from);
    std::string className() const override { return "NoticeManageListViewController"; }

    void rightBarButtonItemAction() override;
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;

protected:
    std::string pageTitle() const override { return "通知列表"; }
    DataTableCell::CellClass rowClass() const override;
};
