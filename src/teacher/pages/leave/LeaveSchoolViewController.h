#pragma once

#include "teacher/pages/index/morningcheck/CheckViewController.h"

// The leave-school scanner: a parent's code signs the child out, and the
// confirmation page shows the child with the times and the family contacts.
class LeaveSchoolViewController : public CheckViewController {
public:
    std::string className() const override { return "LeaveSchoolViewController"; }

    void jumpToResultPageWithString(const std::string& code) override;
    void scanBtnClick() { }

protected:
    void viewDidLoad() override;
};
