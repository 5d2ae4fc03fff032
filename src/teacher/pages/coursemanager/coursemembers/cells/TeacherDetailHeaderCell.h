#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// The head of a teacher's or a parent's page: picture, name, "已加入" or
// "未加入", and for a member who has not joined an "邀请" button (type 1 for
// a parent's head, row type 103; type 2 for a teacher's).
class TeacherDetailHeaderCell : public DataTableCell {
public:
    static constexpr std::int32_t kParentHeaderType = 103;

    std::string className() const override { return "TeacherDetailHeaderCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 60; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    void onInviteButtonClick();

    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Button>& inviteButton() const { return inviteButton_; }

private:
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Button> inviteButton_;
};
