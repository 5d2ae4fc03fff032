#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormView;

// "查看老师": a teacher of the institution with the phone and remark; the
// phone row calls the teacher after a confirmation.
class TeacherDetailViewController : public BaseViewController, public ListViewDelegate {
public:
    static std::shared_ptr<TeacherDetailViewController> openWithTeacherId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& teacherId);

    std::string className() const override { return "TeacherDetailViewController"; }

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& reply, bool isCachedData) override;

    const std::string& teacherId() const { return teacherId_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }

protected:
    void viewDidLoad() override;

private:
    std::string teacherId_;
    std::shared_ptr<FormView> formView_;
};
