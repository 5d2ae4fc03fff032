#pragma once

#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsListViewController.h"

// The class's activities for reading ("班级活动"): the news list of kind 2
// with join buttons; a row opens the activity with the row's own record, so
// an enrolment there shows on the row when the list is shown again.
class StudentActivityListViewController : public StudentNewsListViewController {
public:
    std::string className() const override { return "StudentActivityListViewController"; }
    static std::int32_t typeOfList() { return 2; }
    std::int32_t listType() const override { return typeOfList(); }

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // Redraws the rows from the records held: an enrolment on the activity's page shows.
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
};
