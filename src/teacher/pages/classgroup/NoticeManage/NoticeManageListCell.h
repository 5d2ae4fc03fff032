#pragma once

#include "teacher/pages/classgroup/ActivityManage/ActivityManageListCell.h"

// A row of the notice list: the text on up to two lines, the time under it,
// the read panel ("未读" and "已读" counts) and "再次发布", "编辑" and "删除".
class NoticeManageListCell : public ActivityManageListCell {
public:
    std::string className() const override { return "NoticeManageListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    // Adds a caption and its count under the previous one; answers the count label.
    std::shared_ptr<ui::Label> createReadViewWithTitle(const std::string& title, double line);

    // "再次发布", "编辑", "删除".
    void buttonOneAction() override;
    void buttonTwoAction() override;
    void buttonThreeAction() override;

    const std::shared_ptr<ui::View>& readView() const { return readView_; }
    const std::shared_ptr<ui::Label>& readCount() const { return readCount_; }
    const std::shared_ptr<ui::Label>& noReadCount() const { return noReadCount_; }

protected:
    std::shared_ptr<ManageListViewController> ownPage() const override;

private:
    void republish();
    void deleteNotice();

    std::shared_ptr<ui::View> readView_;
    std::shared_ptr<ui::Label> readCount_;
    std::shared_ptr<ui::Label> noReadCount_;
};
