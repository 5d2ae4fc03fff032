#pragma once

#include "StudentPickCoursesViewControllerDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "platform/ui/Image.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/pages/dict/AssociateDictDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormView;
class UIORVEditToolbar;

namespace ui {
class Button;
}

// Adds a student to a course ("添加学生") or edits one ("修改学生信息"): name,
// birth date, sex, head picture, courses, community, address and remark.
// The save is one multipart upload that carries a newly picked picture; a
// failed save keeps the form as entered. In add mode a first row leads to
// importing a student of another course instead.
class StudentFormViewController : public BaseViewController,
                                  public ListViewDelegate,
                                  public FormDataCellDelegate,
                                  public AssociateDictDelegate,
                                  public StudentPickCoursesViewControllerDelegate {
public:
    static constexpr const char* kNotify = "StudentFormViewControllerNotify";

    static std::shared_ptr<StudentFormViewController> addWidthCourseId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId, const std::string& courseTitle);
    static std::shared_ptr<StudentFormViewController> modifyWidthCourseId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& courseId, const std::string& courseTitle,
        const std::string& childId, const std::string& childName);

    std::string className() const override { return "StudentFormViewController"; }

    void setupSelectedCourses();
    void setupFormSettings();
    void setupFormData();
    void submitData() override;

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& reply, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // FormDataCellDelegate
    void onCellImageChanged(const DataItemPtr& row) override;
    // Pickers
    void onPickedAssociateDict(const DataItemPtr& dictItem, std::int32_t dictType) override;
    void onStudentPickCoursesViewController(
        StudentPickCoursesViewController& picker, const DataItemArrayPtr& selectedCourses) override;

    const std::string& courseId() const { return courseId_; }
    const std::string& childId() const { return childId_; }
    bool isAddChild() const { return isAddChild_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const DataItemArrayPtr& selectedCourses() const { return selectedCourses_; }
    const ui::ImagePtr& pickedHeadImage() const { return pickedHeadImage_; }
    const DataItemPtr& childInfo() const { return childInfo_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    bool isSaving() const { return saving_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    void setCourseIds(bool asChange);
    void onSaved(const DataResultPtr& reply);

    std::string courseId_;
    std::string courseTitle_;
    std::string childId_;
    std::string childName_;
    bool isAddChild_ = false;
    std::shared_ptr<FormView> formView_;
    DataItemArrayPtr selectedCourses_;
    ui::ImagePtr pickedHeadImage_;
    DataItemPtr childInfo_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<UIORVEditToolbar> toolbar_;
    bool saving_ = false;
};
