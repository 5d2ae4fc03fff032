#include "AddNewOneCellSelector.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/form/cell/ClearEmptyCell.h"
#include "shared/form/cell/DateInputCell.h"
#include "shared/form/cell/FormSwitchCell.h"
#include "shared/form/cell/FormTitleImagePickCell.h"
#include "shared/form/cell/FormTitleInputCell.h"
#include "shared/form/cell/FormTitleValueCell.h"

ui::Class<DataTableCell> AddNewOneCellSelector::getCellClassForIndexPath(
    ui::IndexPath indexPath, SectionData& sectionData)
{
    auto row = sectionData.getItem(std::size_t(indexPath.row));
    if (!row)
        return sectionData.dataCellClass();
    switch (DataItemFormData::cellType(*row)) {
    case 0:
        return DataTableCell::cls<FormTitleImagePickCell>();
    case 1:
        return DataTableCell::cls<ClearEmptyCell>();
    case 2:
        return DataTableCell::cls<FormSwitchCell>();
    case 3:
    case 4:
        return DataTableCell::cls<FormTitleValueCell>();
    case 5:
        return DataTableCell::cls<DateInputCell>();
    case 6:
        return DataTableCell::cls<FormTitleInputCell>();
    default:
        return sectionData.dataCellClass();
    }
}
