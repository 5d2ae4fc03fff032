#pragma once

#include "shared/form/view/FormDataCellSelector.h"

#include <cstdint>

// The cell chooser of the profile hub, the verification hub and the user-type
// picker: type 100 is a hub row, 101 a user-type row, 102 a verification row;
// every other type is a form row or a gap.
class UserProfileCellSelector : public FormDataCellSelector {
public:
    static constexpr std::int32_t kProfileRowType = 100;
    static constexpr std::int32_t kUserTypeRowType = 101;
    static constexpr std::int32_t kIdentityRowType = 102;

    CellClass cellClassForType(std::int32_t cellType) const override;
};
