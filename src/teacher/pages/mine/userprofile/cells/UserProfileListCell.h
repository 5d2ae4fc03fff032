#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the profile hub: the part's title with its status in brackets
// (green from status 1 up, else grey), a hint line below, and an arrow.
class UserProfileListCell : public FlatTableCell {
public:
    static constexpr const char* kDoneColour = "#006600";
    static constexpr const char* kOpenColour = "#B5B5B5";

    std::string className() const override { return "UserProfileListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Label>& valueLabel() const { return valueLabel_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Label> valueLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
};
