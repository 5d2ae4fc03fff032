#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>

class AuthorizationManageGridView;
class LaceView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A parent holding (or given) publishing rights: the head picture in a
// ring, the name, and the four right toggles.
class AuthorizationManageListCell : public DataTableCell {
public:
    static constexpr double kHeadSide = 42;
    std::string className() const override { return "AuthorizationManageListCell"; }

    // One line of the 14-point system font + 95.
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<AuthorizationManageGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<LaceView>& laceView() const { return laceView_; }

private:
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::ImageView> ring_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<AuthorizationManageGridView> gridView_;
    std::shared_ptr<LaceView> laceView_;
};
