#pragma once

#include "ChooseBussinessViewControllerDelegate.h"
#include "ChooseCategoryViewControllerDelegate.h"
#include "CourseModifyFormStepView.h"

#include "shared/form/view/ImageAddGridViewDelegate.h"

#include <memory>

// Step 1 of the course wizard: pictures, branch name, business circle,
// category, title and introduction. Pictures go to the server one by one as
// they are added, replaced or deleted, attached to the course; "下一步"
// saves the other fields ("fromType" 1) and moves on to step 2.
class CourseModifyStep1View : public CourseModifyFormStepView,
                              public ImageAddGridViewDelegate,
                              public ChooseCategoryViewControllerDelegate,
                              public ChooseBussinessViewControllerDelegate {
public:
    // Upload related type of a course's pictures.
    static constexpr std::int32_t kCourseRelatedType = 2;

    static std::shared_ptr<CourseModifyStep1View> create(const ui::Rect& frame);
    CourseModifyStep1View();
    std::string className() const override { return "CourseModifyStep1View"; }

    // ListViewDelegate: the business-circle and category rows open their pickers.
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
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
    // "images" mirrors the pictures of the record, never a stale text of it.
    void loadForm(const DataItemPtr& course) override;
    void addRows(SectionData& section) override;
    // Saved with "fromType" 1, without "images": the pictures are saved one by one.
    void completeRecord(DataItem& record) override;
    void savedInto(DataItem& course) override;

private:
    void setup();
};
