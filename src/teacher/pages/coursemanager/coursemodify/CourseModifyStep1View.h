#pragma once

#include "ChooseBussinessViewControllerDelegate.h"
#include "ChooseCategoryViewControllerDelegate.h"
#include "CourseModifyStepView.h"

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/form/view/ImageAddGridViewDelegate.h"

#include <memory>

class FormData;
class FormView;
class UIORVEditToolbar;

namespace ui {
class Button;
}

// Step 1 of the course wizard: pictures, branch name, business circle,
// category, title and introduction. Pictures go to the server one by one as
// they are added, replaced or deleted, attached to the course; "下一步"
// saves the other fields ("fromType" 1) and moves on to step 2.
class CourseModifyStep1View : public CourseModifyStepView,
                              public ListViewDelegate,
                              public FormDataCellDelegate,
                              public ImageAddGridViewDelegate,
                              public ChooseCategoryViewControllerDelegate,
                              public ChooseBussinessViewControllerDelegate {
public:
    // Upload related type of a course's pictures.
    static constexpr std::int32_t kCourseRelatedType = 2;

    static std::shared_ptr<CourseModifyStep1View> create(const ui::Rect& frame);
    CourseModifyStep1View();
    ~CourseModifyStep1View() override;
    std::string className() const override { return "CourseModifyStep1View"; }

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<UIORVEditToolbar>& toolBar() const { return toolBar_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }

    // Rebuilds the rows from the form.
    void setupFormData();

    // ListViewDelegate: the business-circle and category rows open their pickers.
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // FormDataCellDelegate: "下一步" and the return key of the last input.
    void submitData() override;
    // ImageAddGridViewDelegate: the record's "pic" follows the grid; the
    // grid's requests are made against the course.
    void onChangedData(ImageAddGridView& grid, const DataItemArrayPtr& list) override;
    bool addImageData(ImageAddGridView& grid, const DataBytes& imageData, Callback callback) override;
    bool removeItem(ImageAddGridView& grid, const DataItemPtr& item, Callback callback) override;
    bool replaceItem(
        ImageAddGridView& grid, const DataItemPtr& item, const DataBytes& imageData, Callback callback) override;
    // The pickers' answers.
    void pickedItem(ChooseCategoryViewController& page, const DataItemPtr& pickedItem) override;
    void pickedItem(ChooseBussinessViewController& page, const DataItemPtr& pickedItem) override;

protected:
    void didShow() override;
    void didHide() override;

private:
    void setup();
    std::string courseId() const;

    std::shared_ptr<FormView> formView_;
    std::shared_ptr<FormData> formData_;
    std::shared_ptr<UIORVEditToolbar> toolBar_;
    std::shared_ptr<ui::Button> nextButton_;
};
