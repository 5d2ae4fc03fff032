#pragma once

#include "kit/listview/EmptyTableCell.h"

// An empty row as high as the section's `sectionHeight`, or the whole list.
class FullEmptyTableCell : public EmptyTableCell {
public:
    std::string className() const override { return "FullEmptyTableCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
};
