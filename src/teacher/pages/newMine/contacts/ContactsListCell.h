#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A friend or group of the contacts home: picture, name (cut at 140) and,
// at the right edge, the nickname in grey.
class ContactsListCell : public FlatTableCell {
public:
    static constexpr double kNameMaxWidth = 140;

    std::string className() const override { return "ContactsListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& headView() const { return head_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return name_; }
    const std::shared_ptr<ui::Label>& nickNameLabel() const { return nickName_; }

private:
    std::shared_ptr<ui::ImageView> head_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> nickName_;
};
