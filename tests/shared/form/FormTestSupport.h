#pragma once

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/ListViewDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/form/view/FormView.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <memory>
#include <string>
#include <vector>

namespace form_testing {

// A page that owns a form list and writes down what the cells tell it.
class RecordingFormPage : public ListViewDelegate, public FormDataCellDelegate {
public:
    void onEditingChanged(ui::View& input) override { heard.push_back("changed:" + textOf(input)); }
    void onEndEdited(ui::View& input) override { heard.push_back("ended:" + textOf(input)); }
    void submitData() override { heard.push_back("submit"); }
    void switchValueDidChange(const DataItemPtr& row) override
    {
        heard.push_back("switch:" + DataItemFormData::formValue(*row));
    }
    void onCellImageChanged(const DataItemPtr& row) override
    {
        heard.push_back("image:" + DataItemFormData::formValue(*row));
    }

    static std::string textOf(ui::View& input)
    {
        if (auto* field = dynamic_cast<ui::TextField*>(&input))
            return field->text();
        if (auto* text = dynamic_cast<ui::TextView*>(&input))
            return text->text();
        return "?";
    }

    std::vector<std::string> heard;
};

// A form list filling a 375 x 667 key window, its controller a recording page.
class FormListTest : public testing_support::EnvironmentTest {
protected:
    FormListTest()
    {
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        list_ = FormView::create({ 0, 0, 375, 667 });
        list_->setCtrl(page_);
        window_->addSubview(list_);
    }

    FormData& form() { return *list_->formData(); }

    // A row of the list's form with a title and a type, added to the
    // section; a non-empty key is bound (not required) unless it already is.
    DataItemPtr addRow(const std::string& formKey, const std::string& title, int cellType)
    {
        if (!formKey.empty() && !form().isBound(formKey))
            form().bindKey(formKey, std::nullopt);
        auto row = list_->itemWithFormKey(formKey);
        DataItemFormData::setCellTitle(*row, title);
        DataItemFormData::setCellType(*row, cellType);
        DataItemFormData::into(row, *list_->formSection());
        return row;
    }

    // A row without a form: its value lives in "cellValue".
    DataItemPtr addPlainRow(const std::string& title, int cellType)
    {
        auto row = DataItemFormData::itemWithCellTitle(title, cellType);
        DataItemFormData::into(row, *list_->formSection());
        return row;
    }

    void reload()
    {
        list_->reloadData();
        list_->layoutIfNeeded();
    }

    template <class T> std::shared_ptr<T> cellAt(int row)
    {
        list_->layoutIfNeeded();
        return std::dynamic_pointer_cast<T>(list_->cellForRowAtIndexPath(ui::IndexPath { 0, row }));
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<FormView> list_;
    std::shared_ptr<RecordingFormPage> page_ = std::make_shared<RecordingFormPage>();
};

} // namespace form_testing
