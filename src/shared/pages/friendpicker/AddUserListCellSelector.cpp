#include "AddUserListCellSelector.h"

#include "AddUserToGroupCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/form/cell/ClearEmptyCell.h"

ui::Class<DataTableCell> AddUserListCellSelector::getCellClassForIndexPath(
    ui::IndexPath indexPath, SectionData& sectionData)
{
    auto item = sectionData.listData()->getItem(std::size_t(indexPath.row));
    if (item && item->getBool("isSection"))
        return DataTableCell::cls<ClearEmptyCell>();
    return DataTableCell::cls<AddUserToGroupCell>();
}
