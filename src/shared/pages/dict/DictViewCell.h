#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class Label;
}

// A dictionary entry or an institution: its "value" in 14 points, in a white 44-point row.
class DictViewCell : public FlatTableCell {
public:
    std::string className() const override { return "DictViewCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::Label> label_;
};
