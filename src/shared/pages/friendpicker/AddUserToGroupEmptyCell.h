#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

// The empty row of a friend picker: the section's message and a button
// that opens the invitation form. A tap beside the button does nothing.
class AddUserToGroupEmptyCell : public DataTableCell {
public:
    std::string className() const override { return "AddUserToGroupEmptyCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    static std::string getErrorMessage(ListView& listView, int section);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::Button>& inviteButton() const { return inviteButton_; }

    // The invitation form; a test hook replaces it.
    void onInvite();

private:
    std::shared_ptr<ui::Button> tapCatcher_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Button> inviteButton_;
};
