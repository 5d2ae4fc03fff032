#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class DataSilentLoader;
class FormView;
class UIORVEditToolbar;

// Makes a new course from an existing one under a new name: asks for the
// name only, lets the server copy the course and returns to the course list.
class CourseCopyViewController : public BaseViewController, public ListViewDelegate {
public:
    static std::shared_ptr<CourseCopyViewController> openCopyCourse(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId);
    std::string className() const override { return "CourseCopyViewController"; }

    void setupFormData();
    void submitData();

    const std::string& courseId() const { return courseId_; }
    void setCourseId(std::string courseId) { courseId_ = std::move(courseId); }
    const std::shared_ptr<FormView>& formView() const { return formView_; }

protected:
    void viewDidLoad() override;

private:
    void onCopied(const DataResultPtr& reply);

    std::string courseId_;
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<UIORVEditToolbar> toolbar_;
    std::shared_ptr<DataSilentLoader> copyLoader_;
    bool copying_ = false;
};
