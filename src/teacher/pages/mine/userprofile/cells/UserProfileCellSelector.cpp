#include "UserProfileCellSelector.h"

#include "UserProfileListCell.h"

#include "teacher/pages/mine/userprofile/useridentify/UserIdentityHomeListCell.h"
#include "teacher/pages/register/UserTypePickListCell.h"

UserProfileCellSelector::CellClass UserProfileCellSelector::cellClassForType(std::int32_t cellType) const
{
    switch (cellType) {
    case kProfileRowType:
        return DataTableCell::cls<UserProfileListCell>();
    case kIdentityRowType:
        return DataTableCell::cls<UserIdentityHomeListCell>();
    case kUserTypeRowType:
        return DataTableCell::cls<UserTypePickListCell>();
    default:
        return FormDataCellSelector::cellClassForType(cellType);
    }
}
