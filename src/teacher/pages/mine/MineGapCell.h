#pragma once

#include "kit/listview/DataTableCell.h"

// A blank 10-point gap between groups of menu rows; it takes no touches.
class MineGapCell : public DataTableCell {
public:
    std::string className() const override { return "MineGapCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 10; }
    void bindCellView() override;
};
