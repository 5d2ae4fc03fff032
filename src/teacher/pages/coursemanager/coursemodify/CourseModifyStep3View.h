#pragma once

#include "CourseModifyStepView.h"

#include "teacher/pages/coursemanager/coursedisplay/CourseDisplayViewDelegate.h"

#include <memory>

class CourseDisplayView;

namespace ui {
class Button;
}

// Step 3 of the course wizard: the saved course as its buyers will see it,
// loaded afresh each time the step is shown. "保存" stays disabled until the
// preview has loaded; it publishes a new course, and only closes the wizard
// for an existing one (steps 1 and 2 saved everything already).
class CourseModifyStep3View : public CourseModifyStepView, public CourseDisplayViewDelegate {
public:
    static std::shared_ptr<CourseModifyStep3View> create(const ui::Rect& frame);
    CourseModifyStep3View();
    ~CourseModifyStep3View() override;
    std::string className() const override { return "CourseModifyStep3View"; }

    const std::shared_ptr<CourseDisplayView>& displayView() const { return displayView_; }
    const std::shared_ptr<ui::View>& footerView() const { return footerView_; }
    const std::shared_ptr<ui::Button>& prevButton() const { return prevButton_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }

    // "上一步": stops the preview's load and goes back to step 2.
    void prevStep();
    // "保存": publishes a new course, closes the wizard of an existing one.
    void submitData();

    // CourseDisplayViewDelegate: the preview is shown, so it may be published.
    void onFinishedData(CourseDisplayView& view, const DataResultPtr& courseData) override;

protected:
    void didShow() override;

private:
    void setup();

    std::shared_ptr<CourseDisplayView> displayView_;
    std::shared_ptr<ui::View> footerView_;
    std::shared_ptr<ui::Button> prevButton_;
    std::shared_ptr<ui::Button> saveButton_;
};
