#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

class AssociateDictViewController;

namespace ui {
class Button;
class Control;
class Label;
} // namespace ui

// The row of a closed list (communities, institutions) that found nothing:
// the picker's message and a button that adds the typed place on the map.
// A tap beside the button does nothing.
class AssociateDictEmptyCell : public DataTableCell {
public:
    std::string className() const override { return "AssociateDictEmptyCell"; }
    // The message's height within the list width less 20, plus 70.
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }

private:
    std::shared_ptr<AssociateDictViewController> picker() const;
    void onAdd();

    std::shared_ptr<ui::Control> absorber_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Button> addButton_;
};
