#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui

// The insurance list without claims: the section's message and a "马上邀请"
// button 10 points under it that opens the invitation page.
class InsuranceEmptyCell : public DataTableCell {
public:
    std::string className() const override { return "InsuranceEmptyCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    static std::string getErrorMessage(ListView& listView, int section);

    void bindCellView() override;
    void bindCellData() override;
    void onInviteParents();

    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::Button>& inviteButton() const { return inviteButton_; }

private:
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Button> inviteButton_;
};
