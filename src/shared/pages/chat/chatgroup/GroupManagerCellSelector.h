#pragma once

#include "shared/form/view/FormDataCellSelector.h"

// The rows of the group settings: the members grid ("cellType" 200) and the
// form's own rows.
class GroupManagerCellSelector : public FormDataCellSelector {
public:
    static constexpr std::int32_t kMembersGridCell = 200;

    CellClass cellClassForType(std::int32_t cellType) const override;
};
