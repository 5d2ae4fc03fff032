#include "ContactsCellSelector.h"

#include "ContactsListCell.h"
#include "ContactsParentGroupCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/form/cell/ClearEmptyCell.h"

ui::Class<DataTableCell> ContactsCellSelector::getCellClassForIndexPath(
    ui::IndexPath indexPath, SectionData& sectionData)
{
    auto row = sectionData.listData()->getItem(std::size_t(indexPath.row));
    if (row && row->hasKey("isSection"))
        return DataTableCell::cls<ClearEmptyCell>();
    if (row && row->getBool(kFamilyGroupFlag))
        return DataTableCell::cls<ContactsParentGroupCell>();
    return DataTableCell::cls<ContactsListCell>();
}
