#pragma once

#include "CourseModifyFormStepView.h"

#include "shared/pages/dict/AssociateDictDelegate.h"

#include "platform/ui/ActionSheet.h"

#include <memory>

// Step 2 of the course wizard: price, class hours, the free trial, the
// booking telephone, how and where lessons are held and the purchase notes.
// "上一步" goes back without saving; "下一步" saves ("fromType" 2, with the
// device's last known position) and moves on to step 3.
class CourseModifyStep2View : public CourseModifyFormStepView,
                              public ui::ActionSheetDelegate,
                              public AssociateDictDelegate {
public:
    static std::shared_ptr<CourseModifyStep2View> create(const ui::Rect& frame);
    CourseModifyStep2View();
    std::string className() const override { return "CourseModifyStep2View"; }

    const std::shared_ptr<ui::Button>& prevButton() const { return prevButton_; }
    // The sheet on show, if any.
    const std::shared_ptr<ui::ActionSheet>& typeSheet() const { return typeSheet_; }
    const std::shared_ptr<ui::ActionSheet>& auditionSheet() const { return auditionSheet_; }

    // "上一步": back to step 1, nothing saved.
    void prevStep();

    // ListViewDelegate: the address, lesson-place and trial rows.
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // ui::ActionSheetDelegate
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    // AssociateDictDelegate: a detailed address (type 4) becomes the place.
    void onPickedAssociateDict(const DataItemPtr& dictItem, std::int32_t dictType) override;

protected:
    // The rows, working out the trial and lesson-place texts.
    void addRows(SectionData& section) override;
    // Saved with "fromType" 2 and the device's last known position.
    void completeRecord(DataItem& record) override;

private:
    void setup();
    std::shared_ptr<ui::ActionSheet> showSheet(std::vector<std::string> choices);

    std::shared_ptr<ui::ActionSheet> typeSheet_;
    std::shared_ptr<ui::ActionSheet> auditionSheet_;
};
