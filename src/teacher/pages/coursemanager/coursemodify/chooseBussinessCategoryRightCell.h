#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class Label;
class View;
} // namespace ui

// A business circle of the right column: its "value" on white. The pick is
// taken at the tap, so the row has no checked look.
class chooseBussinessCategoryRightCell : public DataTableCell {
public:
    std::string className() const override { return "chooseBussinessCategoryRightCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> line_;
};
