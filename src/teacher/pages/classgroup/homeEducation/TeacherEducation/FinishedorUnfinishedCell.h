#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

class LaceView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A count row of a home–school task ("已完成", "未完成"): the title on the
// left, the count in green before a grey arrow, a lace strip at the bottom.
class FinishedorUnfinishedCell : public DataTableCell {
public:
    std::string className() const override { return "FinishedorUnfinishedCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return valueLabel_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> valueLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
    std::shared_ptr<LaceView> laceView_;
};
