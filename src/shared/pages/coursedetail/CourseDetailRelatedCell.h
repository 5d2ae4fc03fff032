#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class Label;
class View;
} // namespace ui

// A related course: its title and, on the right, its price.
class CourseDetailRelatedCell : public DataTableCell {
public:
    static constexpr double kHeight = 44;

    std::string className() const override { return "CourseDetailRelatedCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return kHeight; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }

private:
    std::shared_ptr<ui::View> line_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
};
