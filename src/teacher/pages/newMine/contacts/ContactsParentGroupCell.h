#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The entry row of the family group chat: "进入亲友群聊天" and an arrow.
class ContactsParentGroupCell : public FlatTableCell {
public:
    std::string className() const override { return "ContactsParentGroupCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::ImageView> arrow_;
};
