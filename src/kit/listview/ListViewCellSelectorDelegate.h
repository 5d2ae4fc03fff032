#pragma once

#include "platform/ui/Class.h"
#include "platform/ui/IndexPath.h"

class DataTableCell;
class SectionData;

// Chooses the cell class of each data row of a section; a nil class falls
// back to the section's `dataCellClass`. Status rows never ask.
class ListViewCellSelectorDelegate {
public:
    virtual ~ListViewCellSelectorDelegate() = default;
    virtual ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) = 0;
};
