#pragma once

#include "StudentPickCoursesViewControllerDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

namespace ui {
class BarButtonItem;
}

// "选择所学课程": the institution's courses as a check list. The form's own
// course stays chosen (checked and dimmed); "完成" hands the chosen courses
// back, the back button nothing.
class StudentPickCoursesViewController : public BaseViewController, public ListViewDelegate {
public:
    using Delegate = std::weak_ptr<StudentPickCoursesViewControllerDelegate>;

    static std::shared_ptr<StudentPickCoursesViewController> showPickerWithCourseId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId, const std::string& courseTitle,
        const DataItemArrayPtr& selectedCourses, Delegate delegate);

    std::string className() const override { return "StudentPickCoursesViewController"; }

    // Adds the form's course, checked and disabled, when `items` lacks it.
    void checkCurrentCourseForItems(const DataItemArrayPtr& items) const;
    void submitData();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& reply, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::string& courseId() const { return courseId_; }
    const DataItemArrayPtr& selectedCourses() const { return selectedCourses_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::BarButtonItem>& doneButton() const { return doneButton_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    void updateDoneButton();

    std::string courseId_;
    std::string courseTitle_;
    DataItemArrayPtr selectedCourses_;
    Delegate delegate_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::BarButtonItem> doneButton_;
};
