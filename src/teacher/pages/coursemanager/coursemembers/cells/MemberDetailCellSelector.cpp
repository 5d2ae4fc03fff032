#include "MemberDetailCellSelector.h"

#include "MemberDetailCommentCell.h"
#include "ParentsListCell.h"
#include "StudentDetailHeaderCell.h"
#include "TeacherDetailHeaderCell.h"

MemberDetailCellSelector::CellClass MemberDetailCellSelector::cellClassForType(std::int32_t cellType) const
{
    switch (cellType) {
    case kTeacherHeader:
    case kParentHeader:
        return DataTableCell::cls<TeacherDetailHeaderCell>();
    case kComment:
        return DataTableCell::cls<MemberDetailCommentCell>();
    case kStudentHeader:
        return DataTableCell::cls<StudentDetailHeaderCell>();
    case kParentRow:
        return DataTableCell::cls<ParentsListCell>();
    default:
        return FormDataCellSelector::cellClassForType(cellType);
    }
}
