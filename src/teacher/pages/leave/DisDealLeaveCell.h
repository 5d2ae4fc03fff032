#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A pending leave request: its tick, the child's name, the kind of leave and
// an arrow. A tap on the tick or the name ticks or unticks the request.
class DisDealLeaveCell : public FlatTableCell {
public:
    static constexpr double kHeight = 44;
    // The arrow stands 7 from the row's top.
    static constexpr double kArrowTop = 7;

    std::string className() const override { return "DisDealLeaveCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return kHeight; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    // Flips the request's "checked" and tells a leave list page.
    void onToggle();

    const std::shared_ptr<ui::ImageView>& checkIcon() const { return checkIcon_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

private:
    std::shared_ptr<ui::ImageView> checkIcon_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> typeLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
};
