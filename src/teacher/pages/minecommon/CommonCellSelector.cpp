#include "CommonCellSelector.h"

#include "MineListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/form/cell/ClearEmptyCell.h"

ui::Class<DataTableCell> CommonCellSelector::getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData)
{
    auto row = sectionData.getItem(std::size_t(indexPath.row));
    if (row && DataItemFormData::isSection(*row))
        return DataTableCell::cls<ClearEmptyCell>();
    return DataTableCell::cls<MineListCell>();
}
