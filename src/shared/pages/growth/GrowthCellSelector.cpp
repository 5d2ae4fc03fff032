#include "GrowthCellSelector.h"

#include "GrowthLeftCell.h"
#include "GrowthRightCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/SectionData.h"

ui::Class<DataTableCell> GrowthCellSelector::getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData)
{
    auto record = sectionData.getItem(std::size_t(indexPath.row));
    if (record && record->getBool("atLeft"))
        return DataTableCell::cls<GrowthLeftCell>();
    return DataTableCell::cls<GrowthRightCell>();
}
