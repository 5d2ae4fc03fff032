#pragma once

#include "kit/listview/FullEmptyTableCell.h"

namespace ui {
class Button;
}

// A full-size empty row that a tap does not reach: a plain button lies over
// it, so tapping does not refresh the section.
class FullEmptyNotClickTableCell : public FullEmptyTableCell {
public:
    std::string className() const override { return "FullEmptyNotClickTableCell"; }
    void bindCellView() override;
    void bindCellData() override;
    const std::shared_ptr<ui::Button>& customButton() const { return customButton_; }

private:
    std::shared_ptr<ui::Button> customButton_;
};
