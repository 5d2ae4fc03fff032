#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A person row of a friend picker: a tick, the head picture in a ring and
// "nickname (name)". A row flagged `disabled` (already a member) is drawn
// in grey.
class AddUserToGroupCell : public FlatTableCell {
public:
    static constexpr double kHeight = 60;

    std::string className() const override { return "AddUserToGroupCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The row's title: the trimmed nickname, with the name in parentheses
    // when both are there; the name without a nickname.
    static std::string titleFor(const DataItem& person);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& checkView() const { return checkView_; }
    const std::shared_ptr<ui::ImageView>& headView() const { return headView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

private:
    std::shared_ptr<ui::ImageView> checkView_;
    std::shared_ptr<ui::ImageView> ringView_;
    std::shared_ptr<ui::ImageView> headView_;
    std::shared_ptr<ui::Label> nameLabel_;
};
