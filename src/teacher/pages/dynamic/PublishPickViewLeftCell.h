#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the left pane of a two-pane pick list: a check box that shows
// "checked" and the record's "value", green while the record is "focused".
class PublishPickViewLeftCell : public DataTableCell {
public:
    static constexpr double kHeight = 44;
    static constexpr double kBoxSide = 16;

    std::string className() const override { return "PublishPickViewLeftCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return kHeight; }

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::ImageView>& checkBox() const { return checkBox_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return valueLabel_; }

private:
    std::shared_ptr<ui::ImageView> checkBox_;
    std::shared_ptr<ui::Label> valueLabel_;
};
