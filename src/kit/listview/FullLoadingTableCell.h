#pragma once

#include "kit/listview/LoadingTableCell.h"

// A loading row as high as the section's `sectionHeight`, or the whole list.
class FullLoadingTableCell : public LoadingTableCell {
public:
    std::string className() const override { return "FullLoadingTableCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

protected:
    void placeLoadingView() override;
};
