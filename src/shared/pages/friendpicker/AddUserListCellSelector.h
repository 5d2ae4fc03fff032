#pragma once

#include "kit/listview/ListViewCellSelectorDelegate.h"

// Rows of the fixed section of a friend picker: spacer records ("isSection")
// are blank gaps, every other record a person row with a tick.
class AddUserListCellSelector : public ListViewCellSelectorDelegate {
public:
    ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) override;
};
