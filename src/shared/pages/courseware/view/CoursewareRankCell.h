#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One dictionary entry of the drop-down; while a touch is down it shows a
// tick and the theme colour. It keeps no mark of the current choice.
class CoursewareRankCell : public FlatTableCell {
public:
    static constexpr double kHeight = 50;

    std::string className() const override { return "CoursewareRankCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return kHeight; }

    void bindCellView() override;
    void bindCellData() override;
    void setHighlighted(bool highlighted, bool animated = false) override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& tick() const { return tick_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> tick_;
};
