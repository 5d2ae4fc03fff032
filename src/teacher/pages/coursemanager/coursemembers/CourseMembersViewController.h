#pragma once

#include "shared/view/BaseViewController.h"
#include "shared/view/TabSliderViewDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

class MembersListView;
class ParentsListView;
class StudentsListView;
class TabSliderView;
class TeachersListView;

// The people of one course in three tabs, "学生", "家长" and "老师". Each tab
// is a list that loads when first shown; the add button opens the form of
// the visible tab.
class CourseMembersViewController : public BaseViewController, public TabSliderViewDelegate {
public:
    enum MemberType : std::int32_t { kStudents = 0, kParents = 1, kTeachers = 2 };

    static std::shared_ptr<CourseMembersViewController> openCourse(const std::shared_ptr<ui::ViewController>& from,
        const std::string& courseId, const std::string& courseTitle, std::int32_t memberType);
    static std::shared_ptr<CourseMembersViewController> openCourseStudents(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId, const std::string& courseTitle);
    static std::shared_ptr<CourseMembersViewController> openCourseParents(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId, const std::string& courseTitle);
    static std::shared_ptr<CourseMembersViewController> openCourseTeachers(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId, const std::string& courseTitle);

    std::string className() const override { return "CourseMembersViewController"; }

    void onAddButtonClick();
    void tabSliderView(TabSliderView& view, int tabIndex) override;

    const std::string& courseId() const { return courseId_; }
    void setCourseId(std::string id) { courseId_ = std::move(id); }
    const std::string& courseTitle() const { return courseTitle_; }
    void setCourseTitle(std::string title) { courseTitle_ = std::move(title); }
    std::int32_t memberType() const { return memberType_; }
    void setMemberType(std::int32_t type) { memberType_ = type; }

    const std::shared_ptr<TabSliderView>& tabSliderView() const { return tabSliderView_; }
    const std::shared_ptr<StudentsListView>& studentsListView() const { return studentsListView_; }
    const std::shared_ptr<ParentsListView>& parentsListView() const { return parentsListView_; }
    const std::shared_ptr<TeachersListView>& teachersListView() const { return teachersListView_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showListOfMemberType();

    std::string courseId_;
    std::string courseTitle_;
    std::int32_t memberType_ = kStudents;
    std::shared_ptr<TabSliderView> tabSliderView_;
    std::shared_ptr<StudentsListView> studentsListView_;
    std::shared_ptr<ParentsListView> parentsListView_;
    std::shared_ptr<TeachersListView> teachersListView_;
};
