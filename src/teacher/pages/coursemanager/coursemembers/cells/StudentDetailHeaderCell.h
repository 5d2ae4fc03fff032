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

// The head of a student's page: picture, sex (1 male, 2 female; any other
// value shows none), name, age and a "修改" button that opens the student form.
class StudentDetailHeaderCell : public DataTableCell {
public:
    std::string className() const override { return "StudentDetailHeaderCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 60; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    void onModifyButtonClick();

    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::ImageView>& sexImageView() const { return sexImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& ageLabel() const { return ageLabel_; }
    const std::shared_ptr<ui::Button>& modifyButton() const { return modifyButton_; }

private:
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::ImageView> sexImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> ageLabel_;
    std::shared_ptr<ui::Button> modifyButton_;
};
