#pragma once

#include "teacher/pages/classgroup/ActivityManage/ActivityManageListCell.h"

// A row of the news management list: as the activity row, for news.
class NewManageListCell : public ActivityManageListCell {
public:
    std::string className() const override { return "NewManageListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath)
    {
        return ActivityManageListCell::heightForCell(listView, indexPath);
    }

protected:
    std::shared_ptr<ManageListViewController> ownPage() const override;
    std::int32_t recordType() const override { return 1; }
    std::string deleteConfirmText() const override { return "确认要删除该条新闻?"; }
    std::string changeNotify() const override { return "NewsInfoChangeSuccess"; }
    void openEditor(const std::string& id) const override;
};
