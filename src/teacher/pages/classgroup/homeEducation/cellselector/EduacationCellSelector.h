#pragma once

#include "kit/listview/ListViewCellSelectorDelegate.h"

#include <memory>

// The cells of a task's detail list, by the row's cell type: 1 a gap, 2 and
// 3 the parents who have and have not completed the task, 4 a title with a
// value, any other a parent's completion post.
class EduacationCellSelector : public ListViewCellSelectorDelegate {
public:
    static std::shared_ptr<EduacationCellSelector> create() { return std::make_shared<EduacationCellSelector>(); }
    ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) override;
};
