#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class Label;
}

// A title on the left and its value on the right, read only; the row grows
// with a long value (the parent's explanation).
class LeaveDetailRowCell : public FlatTableCell {
public:
    static constexpr double kMinHeight = 44;
    static constexpr double kTitleWidth = 80;

    std::string className() const override { return "LeaveDetailRowCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return valueLabel_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> valueLabel_;
};
