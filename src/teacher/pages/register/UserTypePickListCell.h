#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A user type row (cell type 101): a check box, the type's name and its
// description below, the two centred together in the row.
class UserTypePickListCell : public FlatTableCell {
public:
    static constexpr std::int32_t kCellType = 101;

    std::string className() const override { return "UserTypePickListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& checkBox() const { return checkBox_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }

private:
    std::shared_ptr<ui::ImageView> checkBox_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> descLabel_;
};
