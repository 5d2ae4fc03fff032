#pragma once

#include "kit/listview/ErrorTableCell.h"

// An error row as high as the section's `sectionHeight`, or the whole list.
class FullErrorTableCell : public ErrorTableCell {
public:
    std::string className() const override { return "FullErrorTableCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

protected:
    void placeLabel() override;
};
