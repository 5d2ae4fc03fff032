#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

class LaceView;

namespace ui {
class Label;
}

// A title with a value on the right: a task's completion rate, owner or
// status. On the status row the codes 1 to 3 become their words and colours.
class EducationRateCell : public DataTableCell {
public:
    std::string className() const override { return "EducationRateCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }
    // The row title of the status row.
    static constexpr const char* kStatusTitle = "状  态";

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return valueLabel_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> valueLabel_;
    std::shared_ptr<LaceView> laceView_;
};
