#include "FormView.h"

#include "FormDataCellSelector.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "shared/datamodel/FormData.h"

FormView::FormView(const ui::Rect& frame, ui::TableViewStyle style)
    : ListView(frame, style)
    , formData_(FormData::init())
{
}

FormView::~FormView() = default;

void FormView::didCreate()
{
    addFormSection();
}

std::shared_ptr<SectionData> FormView::addFormSection()
{
    return addSectionWithDataCellSelector(FormDataCellSelector::create());
}

std::shared_ptr<SectionData> FormView::formSection()
{
    if (dataOfSectionCount() != 1)
        clear();
    if (dataOfSectionCount() == 0)
        addFormSection();
    auto section = dataOfSection(0);
    if (!std::dynamic_pointer_cast<FormDataCellSelector>(section->dataCellSelector())) {
        section->listData()->clearItems();
        section->setDataCellSelector(FormDataCellSelector::create());
    }
    return section;
}

DataItemPtr FormView::itemWithFormKey(const std::string& formKey)
{
    return formData_->itemWithFormKey(formKey);
}

DataItemPtr FormView::postItem() const
{
    return formData_->getPostItem()->copy();
}

void FormView::clearFormItems()
{
    formSection()->listData()->clearItems();
}
