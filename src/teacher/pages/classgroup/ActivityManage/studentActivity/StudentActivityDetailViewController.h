#pragma once

#include "StudentActivityDetailHeadView.h"

#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsDetailViewController.h"

// One class activity ("班级活动"): the news detail with the activity's head
// view, where the reader enrols. Opened from the reading list it marks that
// list's record enrolled after a successful enrolment.
class StudentActivityDetailViewController : public StudentNewsDetailViewController,
                                            public StudentActivityDetailHeadViewDelegate {
public:
    static std::shared_ptr<StudentActivityDetailViewController> openStudentActivityDetailViewControllerWithId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& uid);
    static std::shared_ptr<StudentActivityDetailViewController> openStudentActivityDetailViewControllerWithItem(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& item);
    std::string className() const override { return "StudentActivityDetailViewController"; }

    // Asks, enrols, then reloads the activity.
    void joinActivityButtonAction(ui::Button& button) override;

    const DataItemPtr& detailFromList() const { return detailFromList_; }
    void setDetailFromList(DataItemPtr item) { detailFromList_ = std::move(item); }
    std::shared_ptr<StudentActivityDetailHeadView> activityHeadView() const;

protected:
    std::string pageTitle() const override { return "班级活动"; }
    std::shared_ptr<StudentNewsDetailHeadView> createHeadView() override;
    double headHeight(std::size_t praisers, const std::string& content) const override;
    bool showsFooterLace() const override { return false; }

private:
    DataItemPtr detailFromList_;
};
