#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class Label;
}

// Gaps between groups of a form and rows of a type the form does not know:
// a 30-point band showing the row's title, or a 10-point gap without one.
// It takes no touches.
class ClearEmptyCell : public DataTableCell {
public:
    std::string className() const override { return "ClearEmptyCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& title() const { return title_; }

private:
    std::shared_ptr<ui::Label> title_;
};
