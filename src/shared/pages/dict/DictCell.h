#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class Label;
}

// A dictionary entry of the student record pickers: its "value" in one
// 12-point line, centred in a white 44-point row.
class DictCell : public FlatTableCell {
public:
    std::string className() const override { return "DictCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::Label> label_;
};
