#pragma once

#include "kit/listview/ListViewCellSelectorDelegate.h"

// Puts a growth record on the left of the timeline when its "atLeft" is set, else on the right.
class GrowthCellSelector : public ListViewCellSelectorDelegate {
public:
    ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) override;
};
