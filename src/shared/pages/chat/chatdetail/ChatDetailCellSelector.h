#pragma once

#include "kit/listview/ListViewCellSelectorDelegate.h"

class DataItem;

// The row of a conversation: the loading row, a system line, the user's own
// bubble or somebody else's.
class ChatDetailCellSelector : public ListViewCellSelectorDelegate {
public:
    ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) override;
    // Whether a record shows as a message bubble (not the loading row or a system line).
    static bool isBubble(const DataItem& item);
};
