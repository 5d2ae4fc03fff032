#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormView;

// "从课程导入学生", first step: the institution's courses with their numbers
// of students; a course without students and the target course itself
// cannot be chosen.
class ImportCoursesViewController : public BaseViewController, public ListViewDelegate {
public:
    static std::shared_ptr<ImportCoursesViewController> openWithCourseId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId, const std::string& courseTitle,
        const std::weak_ptr<ui::ViewController>& backTo);

    std::string className() const override { return "ImportCoursesViewController"; }

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& reply, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::string& courseId() const { return courseId_; }
    std::shared_ptr<ui::ViewController> successBackToViewController() const { return successBackTo_.lock(); }
    const std::shared_ptr<FormView>& formView() const { return formView_; }

protected:
    void viewDidLoad() override;

private:
    std::string courseId_;
    std::string courseTitle_;
    std::weak_ptr<ui::ViewController> successBackTo_;
    std::shared_ptr<FormView> formView_;
};
