#pragma once

#include "shared/form/view/FormDataCellSelector.h"

// The member pages' own rows (100 to 104) before the form's cells.
class MemberDetailCellSelector : public FormDataCellSelector {
public:
    enum : std::int32_t {
        kTeacherHeader = 100,
        kComment = 101,
        kStudentHeader = 102,
        kParentHeader = 103,
        kParentRow = 104,
    };

    static std::shared_ptr<MemberDetailCellSelector> create() { return std::make_shared<MemberDetailCellSelector>(); }
    CellClass cellClassForType(std::int32_t cellType) const override;
};
