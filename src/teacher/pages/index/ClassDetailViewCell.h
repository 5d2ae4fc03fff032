#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A teacher of the class: the role, the name and a phone picture. While the
// page edits ("canEdit") a tick mark shows and a tap ticks the teacher
// ("checked"); otherwise a tap offers to call them.
class ClassDetailViewCell : public FlatTableCell {
public:
    std::string className() const override { return "ClassDetailViewCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    // The row's tap.
    void onClicked();
    void callPhone(const std::string& phone);

    const std::shared_ptr<ui::ImageView>& checkIcon() const { return checkIcon_; }
    const std::shared_ptr<ui::Label>& roleNameLabel() const { return roleNameLabel_; }
    const std::shared_ptr<ui::Label>& realNameLabel() const { return realNameLabel_; }
    const std::shared_ptr<ui::ImageView>& callPhoneView() const { return callPhone_; }

private:
    void showMark();

    std::shared_ptr<ui::ImageView> checkIcon_;
    std::shared_ptr<ui::Label> roleNameLabel_;
    std::shared_ptr<ui::Label> realNameLabel_;
    std::shared_ptr<ui::ImageView> callPhone_;
};
