#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class Label;
}

// A region or household entry: its "value" in one 12-point line, 44 high.
class AddressSelectorCell : public FlatTableCell {
public:
    static constexpr double kHeight = 44;

    std::string className() const override { return "AddressSelectorCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return kHeight; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::Label> label_;
};
