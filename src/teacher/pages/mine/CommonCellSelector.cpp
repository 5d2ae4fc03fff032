#include "CommonCellSelector.h"

#include "MineGapCell.h"
#include "MineListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/SectionData.h"

ui::Class<DataTableCell> CommonCellSelector::getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData)
{
    auto row = sectionData.getItem(std::size_t(indexPath.row));
    if (row && row->getBool("isSection"))
        return DataTableCell::cls<MineGapCell>();
    return DataTableCell::cls<MineListCell>();
}
