#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/view/EventLoadingView.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>
#include <vector>

class AssociateDictDelegate;
class CourseModifyStepView;
class DataSilentLoader;
class TopGuideView;

// Creates a new course or edits one in three steps: basic information,
// price and place, preview and publish. The course record is loaded once
// (a new course gets its id from that load) and is the one record all three
// steps read and extend; each successful save is broadcast as
// "CourseModifyViewControllerNotify" with the user information {"data": the
// course record} (a DataItemPtr in the notification's userInfo).
class CourseModifyViewController : public BaseViewController, public EventLoadingViewDelegate {
public:
    static constexpr const char* kNotify = "CourseModifyViewControllerNotify";
    static constexpr double kSlideSeconds = 0.4;

    // Pushes the wizard for a new course from `from`.
    static std::shared_ptr<CourseModifyViewController> openAddCourse(const std::shared_ptr<ui::ViewController>& from);
    // Pushes the wizard for the course of that id from `from`.
    static std::shared_ptr<CourseModifyViewController> openModifyCourse(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId);

    ~CourseModifyViewController() override;
    std::string className() const override { return "CourseModifyViewController"; }

    const std::string& courseId() const { return courseId_; }
    const DataItemPtr& courseData() const { return courseData_; }
    bool isAddCourse() const { return isAddCourse_; }
    unsigned stepIndex() const { return stepIndex_; }
    // Slides to step n (beyond the last: the last); nothing for the step shown.
    void setStepIndex(unsigned n);
    // Broadcasts the course record.
    void notifyDataChanged();
    // The place picker of the steps; the step answers the pick.
    void showAddressPicker(std::weak_ptr<AssociateDictDelegate> delegate);

    const std::vector<std::shared_ptr<CourseModifyStepView>>& steps() const { return steps_; }
    const std::shared_ptr<TopGuideView>& guideView() const { return guideView_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }

    // EventLoadingViewDelegate: loads the course again after an error.
    void reloadByEventLoadingView(EventLoadingView& view) override;

protected:
    void viewDidLoad() override;

private:
    void loadCourseData();
    void onCourseReply(const DataResultPtr& reply);
    void setupSteps();

    std::string courseId_;
    DataItemPtr courseData_;
    bool isAddCourse_ = false;
    unsigned stepIndex_ = 0;
    std::vector<std::shared_ptr<CourseModifyStepView>> steps_;
    std::shared_ptr<TopGuideView> guideView_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<DataSilentLoader> loader_;
};
