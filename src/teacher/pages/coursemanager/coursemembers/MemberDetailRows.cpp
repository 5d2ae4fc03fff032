#include "MemberDetailRows.h"

#include "cells/MemberDetailCellSelector.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/form/view/FormView.h"

namespace MemberDetailRows {

std::shared_ptr<FormView> formView(const ui::Rect& bounds, const std::weak_ptr<ListViewDelegate>& ctrl)
{
    auto list = FormView::create(bounds);
    list->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    list->setCtrl(ctrl);
    list->formSection()->setDataCellSelector(MemberDetailCellSelector::create());
    return list;
}

DataItemPtr commentRow(const std::string& title, const std::string& value)
{
    auto row = DataItemFormData::itemWithCellTitle(title, MemberDetailCellSelector::kComment);
    DataItemFormData::setCellValue(*row, value);
    return row;
}

DataItemPtr sectionRow(const std::string& title)
{
    auto row = DataItemFormData::sectionItem();
    DataItemFormData::setCellTitle(*row, title);
    return row;
}

DataItemPtr headerRow(const DataItem& detailinfo, std::int32_t cellType)
{
    auto row = detailinfo.copy();
    DataItemFormData::setCellType(*row, cellType);
    return row;
}

DataItemArrayPtr takeItems(const DataResultPtr& reply, SectionData& section)
{
    auto items = reply->items()->copy();
    reply->items()->clear();
    section.listData()->clearItems();
    return items;
}

void add(const DataItemPtr& row, SectionData& section)
{
    DataItemFormData::into(row, section);
}

} // namespace MemberDetailRows
