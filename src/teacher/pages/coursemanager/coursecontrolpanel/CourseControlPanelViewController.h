#pragma once

#include "kit/data/model/DataValue.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/InputPopupViewDelegate.h"

#include <memory>
#include <string>

class CourseControlPanelView;
class DataSilentLoader;
class InputPopupView;

namespace ui {
class Label;
class View;
} // namespace ui

// The page of one course: its name and state over a grid of nine entries
// (preview, edit, pause or open, copy, group chat, orders, students,
// parents, teachers). Pausing, opening and renaming are done here; the other
// entries open the pages that do the work. The page works on its own copy of
// the list's course record.
class CourseControlPanelViewController : public BaseViewController, public InputPopupViewDelegate {
public:
    // Grid entries, in grid order.
    enum Entry : int {
        kEntryPreview = 0,
        kEntryModify,
        kEntryToggleStatus,
        kEntryCopy,
        kEntryChat,
        kEntryOrders,
        kEntryStudents,
        kEntryParents,
        kEntryTeachers,
        kEntryCount,
    };
    // Course states the console can change.
    static constexpr std::int32_t kStatusRunning = 2;
    static constexpr std::int32_t kStatusPaused = 3;

    static std::shared_ptr<CourseControlPanelViewController> openCourse(
        const std::shared_ptr<ui::ViewController>& from, const DataItem& course);
    std::string className() const override { return "CourseControlPanelViewController"; }

    void onCourseDataChangedNotify(const os::Notification& notification);
    void setupCourseName();
    void updateCourseStatusLabel();
    void updateGridView();
    // The grid's tap on the entry at `index`.
    void onTapItem(int index);

    void coursePreview();
    void courseModify();
    void courseToggleStatus();
    void courseCopy();
    void courseChat();
    void courseOrders();
    void courseStudents();
    void courseParents();
    void courseTeachers();
    void courseModifyName();

    // InputPopupViewDelegate
    std::optional<bool> inputPopupViewOnOK(InputPopupView& popup) override;

    const DataItemPtr& courseData() const { return courseData_; }
    void setCourseData(DataItemPtr course) { courseData_ = std::move(course); }
    const std::shared_ptr<ui::View>& courseNameBg() const { return courseNameBg_; }
    const std::shared_ptr<ui::Label>& courseNameLabel() const { return courseNameLabel_; }
    const std::shared_ptr<ui::Label>& courseStatusLabel() const { return courseStatusLabel_; }
    const std::shared_ptr<CourseControlPanelView>& gridView() const { return gridView_; }
    const std::shared_ptr<InputPopupView>& namePopup() const { return namePopup_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    void onStatusChanged(bool opened, const DataResultPtr& reply);
    void onRenamed(const std::string& title, const DataResultPtr& reply);

    DataItemPtr courseData_;
    std::shared_ptr<ui::View> courseNameBg_;
    std::shared_ptr<ui::Label> courseNameLabel_;
    std::shared_ptr<ui::Label> courseStatusLabel_;
    std::shared_ptr<CourseControlPanelView> gridView_;
    std::shared_ptr<InputPopupView> namePopup_;
    std::shared_ptr<DataSilentLoader> statusLoader_;
    std::shared_ptr<DataSilentLoader> renameLoader_;
};
