#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class Label;
class View;
} // namespace ui

// A group of the category picker's left column: its "value" in one 14-point
// line; the checked group in orange on white, the others grey on clear.
class ChooseCategoryLeftCell : public DataTableCell {
public:
    std::string className() const override { return "ChooseCategoryLeftCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> line_;
};
