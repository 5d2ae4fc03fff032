#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
class Switch;
} // namespace ui

// One do-not-disturb period: "免扰时间", its times as "start-end" and a switch
// that turns the period on or off on the server at once.
class NoDisturbCell : public FlatTableCell {
public:
    std::string className() const override { return "NoDisturbCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    // The switch was turned: the row takes the new state and the server hears it.
    void switchChanged(bool on);

    const std::shared_ptr<ui::Label>& noDisturbTitle() const { return noDisturbTitle_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Switch>& effectSwitch() const { return switch_; }

private:
    std::shared_ptr<ui::Label> noDisturbTitle_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Switch> switch_;
};
