#include "EduacationCellSelector.h"

#include "teacher/pages/classgroup/homeEducation/TeacherEducation/EducationRateCell.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/FinishedorUnfinishedCell.h"
#include "teacher/pages/classgroup/homeEducation/TeacherEducation/ParentsEducationDetailListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/form/cell/ClearEmptyCell.h"

ui::Class<DataTableCell> EduacationCellSelector::getCellClassForIndexPath(
    ui::IndexPath indexPath, SectionData& sectionData)
{
    auto row = sectionData.getItem(std::size_t(indexPath.row));
    switch (row ? DataItemFormData::cellType(*row) : 0) {
    case 1:
        return DataTableCell::cls<ClearEmptyCell>();
    case 2:
    case 3:
        return DataTableCell::cls<FinishedorUnfinishedCell>();
    case 4:
        return DataTableCell::cls<EducationRateCell>();
    default:
        return DataTableCell::cls<ParentsEducationDetailListCell>();
    }
}
