#pragma once

#include "kit/listview/ListViewCellSelectorDelegate.h"

// The row of a conversation: the loading row, a system line, the user's own
// bubble or somebody else's.
class ChatDetailCellSelector : public ListViewCellSelectorDelegate {
public:
    ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) override;
};
