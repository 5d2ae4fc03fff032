#pragma once

#include "kit/listview/ListViewCellSelectorDelegate.h"

// The rows of the personal pages: gap rows ("isSection") as blank gaps, the
// others as menu rows.
class CommonCellSelector : public ListViewCellSelectorDelegate {
public:
    ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) override;
};
