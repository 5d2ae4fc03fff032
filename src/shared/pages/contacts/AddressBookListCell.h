#pragma once

#include "kit/listview/FlatTableCell.h"

#include <cstdint>
#include <memory>

class DataSilentLoader;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// A person of the phone's address book: picture, name, number and a status
// button. "status" 0 is already a friend ("已添加"), 1 may be added ("添加",
// the only touchable state), 2 cannot be added ("不能添加"), any other waits
// for the other side ("等待验证").
class AddressBookListCell : public FlatTableCell {
public:
    static constexpr std::int32_t kStatusFriend = 0;
    static constexpr std::int32_t kStatusCanAdd = 1;
    static constexpr std::int32_t kStatusCannotAdd = 2;
    static constexpr std::int32_t kStatusWaiting = 3;
    // The service's refusal that turns a row into "不能添加".
    static constexpr const char* kBadPhoneMessage = "手机号码格式不正确";

    std::string className() const override { return "AddressBookListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    // The status button: a friend request for a row that may be added.
    void onClick();

    const std::shared_ptr<ui::ImageView>& headView() const { return head_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return name_; }
    const std::shared_ptr<ui::Label>& phoneLabel() const { return phone_; }
    const std::shared_ptr<ui::Button>& statusButton() const { return status_; }

private:
    void styleStatusButton(std::int32_t status);

    std::shared_ptr<ui::ImageView> head_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> phone_;
    std::shared_ptr<ui::Button> status_;
};
