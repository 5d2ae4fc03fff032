#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A parent who has not completed a task: the head picture in a ring and the name.
class EducationUnfinishedCell : public FlatTableCell {
public:
    std::string className() const override { return "EducationUnfinishedCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 70; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

private:
    std::shared_ptr<ui::ImageView> ring_;
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
};
