#pragma once

#include "kit/listview/ListViewCellSelectorDelegate.h"

#include <cstdint>
#include <memory>

// The rows of the news and activity editor by their cell type: 0 picture, 1
// gap, 2 switch, 3 and 4 title and value, 5 date and time, 6 input. Any other
// type is drawn by the section's own row class.
class AddNewOneCellSelector : public ListViewCellSelectorDelegate {
public:
    static std::shared_ptr<AddNewOneCellSelector> create() { return std::make_shared<AddNewOneCellSelector>(); }

    ui::Class<DataTableCell> getCellClassForIndexPath(ui::IndexPath indexPath, SectionData& sectionData) override;
};
