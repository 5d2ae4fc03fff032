#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class DataSilentLoader;
class FormView;
class UIORVEditToolbar;

namespace ui {
class Button;
}

// "添加老师": a teacher of a course by name and mobile number. When the
// service answers that the teacher has not joined yet, the form invites the
// number (type 2) and stays open; otherwise it closes.
class TeacherAddViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    static constexpr const char* kNotify = "TeacherAddViewControllerNotify";

    static std::shared_ptr<TeacherAddViewController> openWidthCourseId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId);

    std::string className() const override { return "TeacherAddViewController"; }

    void submitData() override;

    const std::string& courseId() const { return courseId_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }

protected:
    void viewDidLoad() override;

private:
    void onSaved(const DataResultPtr& reply);

    std::string courseId_;
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<UIORVEditToolbar> toolbar_;
    std::shared_ptr<DataSilentLoader> request_;
    // A save is on its way: a second tap would add the member twice.
    bool saving_ = false;
};
