#include "GroupManagerCellSelector.h"

#include "GroupUserListCell.h"

GroupManagerCellSelector::CellClass GroupManagerCellSelector::cellClassForType(std::int32_t cellType) const
{
    if (cellType == kMembersGridCell)
        return DataTableCell::cls<GroupUserListCell>();
    return FormDataCellSelector::cellClassForType(cellType);
}
