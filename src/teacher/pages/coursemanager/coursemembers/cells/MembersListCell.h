#pragma once

#include "kit/listview/FlatTableCell.h"

#include <cstdint>
#include <memory>
#include <string>

class ListView;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// A member of a course: the name with a detail line under it, and at the
// right a status, a button and the disclosure arrow. Subclasses fill the
// texts (`bindContent`) and act on the button (`onInviteButtonClick`); the
// base lays the row out from the right edge.
class MembersListCell : public FlatTableCell {
public:
    std::string className() const override { return "MembersListCell"; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    virtual void bindContent() { }
    virtual void onInviteButtonClick() { }

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Button>& inviteButton() const { return inviteButton_; }
    const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }

protected:
    // The status text with its colour: blue for a joined member, grey otherwise.
    void showStatus(const std::string& text, bool highlighted);
    // Shows the waiting tip and invites the row's member as `type` (1 parent, 2 teacher).
    void inviteMember(std::int32_t type);

private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Button> inviteButton_;
    std::shared_ptr<ui::ImageView> arrowView_;
};
