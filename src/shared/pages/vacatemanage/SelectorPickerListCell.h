#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class Label;
class View;
} // namespace ui

// A picker row: the record's "value" in the middle of the row and a grey
// separator under it.
class SelectorPickerListCell : public DataTableCell {
public:
    std::string className() const override { return "SelectorPickerListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& valueLabel() const { return valueLabel_; }
    const std::shared_ptr<ui::View>& separator() const { return separator_; }

private:
    std::shared_ptr<ui::Label> valueLabel_;
    std::shared_ptr<ui::View> separator_;
};
