#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// An entry of the category picker's right column: a check mark and its
// "value", orange when checked.
class ChooseCategoryRightCell : public DataTableCell {
public:
    std::string className() const override { return "ChooseCategoryRightCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& checkMark() const { return checkMark_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::ImageView> checkMark_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> line_;
};
