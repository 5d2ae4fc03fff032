#pragma once

#include "CourseModifyStepView.h"

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/pages/dict/AssociateDictDelegate.h"

#include "platform/ui/ActionSheet.h"

#include <memory>

class FormData;
class FormView;
class UIORVEditToolbar;

namespace ui {
class Button;
}

// Step 2 of the course wizard: price, class hours, the free trial, the
// booking telephone, how and where lessons are held and the purchase notes.
// "上一步" goes back without saving; "下一步" saves ("fromType" 2, with the
// device's last known position) and moves on to step 3.
class CourseModifyStep2View : public CourseModifyStepView,
                              public ListViewDelegate,
                              public FormDataCellDelegate,
                              public ui::ActionSheetDelegate,
                              public AssociateDictDelegate {
public:
    static std::shared_ptr<CourseModifyStep2View> create(const ui::Rect& frame);
    CourseModifyStep2View();
    ~CourseModifyStep2View() override;
    std::string className() const override { return "CourseModifyStep2View"; }

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<UIORVEditToolbar>& toolBar() const { return toolBar_; }
    const std::shared_ptr<ui::Button>& prevButton() const { return prevButton_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    // The sheet on show, if any.
    const std::shared_ptr<ui::ActionSheet>& typeSheet() const { return typeSheet_; }
    const std::shared_ptr<ui::ActionSheet>& auditionSheet() const { return auditionSheet_; }

    // Rebuilds the rows, working out the trial and lesson-place texts.
    void setupFormData();
    // "上一步": back to step 1, nothing saved.
    void prevStep();

    // ListViewDelegate: the address, lesson-place and trial rows.
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // FormDataCellDelegate: "下一步" and the return key of the last input.
    void submitData() override;
    // ui::ActionSheetDelegate
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    // AssociateDictDelegate: a detailed address (type 4) becomes the place.
    void onPickedAssociateDict(const DataItemPtr& dictItem, std::int32_t dictType) override;

protected:
    void didShow() override;
    void didHide() override;

private:
    void setup();
    std::shared_ptr<ui::ActionSheet> showSheet(std::vector<std::string> choices);

    std::shared_ptr<FormView> formView_;
    std::shared_ptr<FormData> formData_;
    std::shared_ptr<UIORVEditToolbar> toolBar_;
    std::shared_ptr<ui::Button> prevButton_;
    std::shared_ptr<ui::Button> nextButton_;
    std::shared_ptr<ui::ActionSheet> typeSheet_;
    std::shared_ptr<ui::ActionSheet> auditionSheet_;
};
