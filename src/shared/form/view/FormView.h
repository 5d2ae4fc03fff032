#pragma once

#include "kit/listview/ListView.h"

#include <memory>
#include <string>

class FormData;

// A list that holds a form: it owns its FormData and one form section whose
// rows are drawn by the form cell-type table (FormDataCellSelector).
//
//   auto list = ListView::create<FormView>(frame);   // or FormView::create(frame)
//   list->setCtrl(page);                              // the page hears the cells
//   auto row = list->itemWithFormKey("phone");
//   DataItemFormData::setCellType(*row, 7);
//   DataItemFormData::into(row, *list->formSection());
//   list->reloadData();
//   auto toolbar = UIORVEditToolbar::initWithListView(list); // after the rows exist
class FormView : public ListView {
public:
    explicit FormView(const ui::Rect& frame = {}, ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~FormView() override;
    static std::shared_ptr<FormView> create(
        const ui::Rect& frame = {}, ui::TableViewStyle style = ui::TableViewStyle::Plain)
    {
        return ListView::create<FormView>(frame, style);
    }
    std::string className() const override { return "FormView"; }

    const std::shared_ptr<FormData>& formData() const { return formData_; }
    // The one section holding the rows; made again when the list holds any
    // other number of sections, and given a form cell selector when its
    // selector is not one.
    std::shared_ptr<SectionData> formSection();
    DataItemPtr itemWithFormKey(const std::string& formKey);
    // A copy of the form's post item (editing ends first).
    DataItemPtr postItem() const;
    void clearFormItems();

protected:
    void didCreate() override;

private:
    std::shared_ptr<SectionData> addFormSection();

    std::shared_ptr<FormData> formData_;
};
