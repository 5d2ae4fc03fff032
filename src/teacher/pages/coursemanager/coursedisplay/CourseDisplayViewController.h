#pragma once

#include "CourseDisplayViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class CourseDisplayView;

// The course preview: a thin host of the course's display view.
class CourseDisplayViewController : public BaseViewController, public CourseDisplayViewDelegate {
public:
    static std::shared_ptr<CourseDisplayViewController> openCourse(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId);
    std::string className() const override { return "CourseDisplayViewController"; }

    // CourseDisplayViewDelegate: nothing to do once the view is built.
    void onFinishedData(CourseDisplayView&, const DataResultPtr&) override { }

    const std::string& courseId() const { return courseId_; }
    void setCourseId(std::string courseId) { courseId_ = std::move(courseId); }
    const std::shared_ptr<CourseDisplayView>& courseView() const { return courseView_; }

protected:
    void viewDidLoad() override;

private:
    std::string courseId_;
    std::shared_ptr<CourseDisplayView> courseView_;
};
