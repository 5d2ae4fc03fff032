#pragma once

#include "CourseModifyStepView.h"

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

class FormData;
class FormView;
class SectionData;
class UIORVEditToolbar;

namespace ui {
class Button;
}

// A step of the course wizard that edits part of the course record in a
// form. Showing it loads the form from the wizard's record and rebuilds the
// rows; the keyboard toolbar listens only while it shows. "下一步" checks the
// required fields, saves them with the session's user and the course id and,
// once the server agrees, merges them into the wizard's record (its pictures
// are the grid's, so they stay) and moves on to the next step.
class CourseModifyFormStepView : public CourseModifyStepView, public ListViewDelegate, public FormDataCellDelegate {
public:
    // A form key with its empty-field text, or none for a key that may stay empty.
    using Binding = std::pair<const char*, const char*>;

    ~CourseModifyFormStepView() override;

    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<UIORVEditToolbar>& toolBar() const { return toolBar_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }

    // Rebuilds the rows from the form.
    void setupFormData();

    // FormDataCellDelegate: "下一步" and the return key of the last input.
    void submitData() override;

protected:
    // `stepIndex` is the wizard's index of this step.
    explicit CourseModifyFormStepView(int stepIndex);

    // Builds the form over the whole step with the keys bound in the order of
    // the required check, and its footer: "下一步" alone, or "上一步" (running
    // `onPrevious`) and "下一步" side by side.
    void setupForm(std::span<const Binding> bindings, std::function<void()> onPrevious = {});
    // The form's row of `key`, of the cell type and with the title given.
    DataItemPtr formRow(const std::string& key, int cellType, const std::string& title) const;

    // Loads the form from the wizard's course record.
    virtual void loadForm(const DataItemPtr& course);
    // The rows of the step, after the form's first section row.
    virtual void addRows(SectionData& section) = 0;
    // What the step adds to the record it saves ("fromType" and the like).
    virtual void completeRecord(DataItem& record) = 0;
    // After the saved fields joined the wizard's record.
    virtual void savedInto(DataItem&) { }

    void didShow() override;
    void didHide() override;

    std::string courseId() const;

    std::shared_ptr<FormView> formView_;
    std::shared_ptr<FormData> formData_;
    std::shared_ptr<UIORVEditToolbar> toolBar_;
    std::shared_ptr<ui::Button> prevButton_;
    std::shared_ptr<ui::Button> nextButton_;

private:
    int stepIndex_;
};
