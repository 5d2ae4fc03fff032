#pragma once

#include "kit/listview/DataTableCell.h"

// A status row that shows nothing and takes no room, for sections that page
// by their own means.
class ClearTableCell : public DataTableCell {
public:
    std::string className() const override { return "ClearTableCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 0; }
    void bindCellView() override;
};
