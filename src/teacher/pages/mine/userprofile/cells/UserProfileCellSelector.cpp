#include "UserProfileCellSelector.h"

#include "UserProfileListCell.h"

#include "teacher/pages/mine/userprofile/useridentify/UserIdentityHomeListCell.h"

UserProfileCellSelector::CellClass UserProfileCellSelector::cellClassForType(std::int32_t cellType) const
{
    switch (cellType) {
    case kProfileRowType:
        return DataTableCell::cls<UserProfileListCell>();
    case kIdentityRowType:
        return DataTableCell::cls<UserIdentityHomeListCell>();
    default:
        // FIXME: type 101 draws with UserTypePickListCell once the user-type picker exists.
        return FormDataCellSelector::cellClassForType(cellType);
    }
}
