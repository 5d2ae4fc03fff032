#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A course of the provider's list: its name and state on the first line,
// the enrolment period and the creation date below, an arrow at the right.
class CourseListCell : public FlatTableCell {
public:
    std::string className() const override { return "CourseListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The state's colour: running green, paused dark red, any other grey.
    static std::string statusColor(std::int32_t status);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& courseNameLabel() const { return courseNameLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Label>& enrollTimeLabel() const { return enrollTimeLabel_; }
    const std::shared_ptr<ui::Label>& createTimeLabel() const { return createTimeLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }

private:
    std::shared_ptr<ui::ImageView> arrowView_;
    std::shared_ptr<ui::Label> courseNameLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Label> enrollTitleLabel_;
    std::shared_ptr<ui::Label> createTitleLabel_;
    std::shared_ptr<ui::Label> enrollTimeLabel_;
    std::shared_ptr<ui::Label> createTimeLabel_;
};
