#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class Label;
class Switch;
} // namespace ui

// Cell type 20: a title and a switch. The switch is on when the row is
// checked or its value is "1"; flipping it writes "1" or "0" and tells the page.
class FormSwitchCell : public FlatTableCell {
public:
    std::string className() const override { return "FormSwitchCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    void switchValueDidChange();

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    void setTitle(std::shared_ptr<ui::Label> title);
    const std::shared_ptr<ui::Switch>& switched() const { return switched_; }
    void setSwitched(std::shared_ptr<ui::Switch> control);

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Switch> switched_;
};
