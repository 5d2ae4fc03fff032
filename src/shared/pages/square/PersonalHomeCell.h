#pragma once

#include "SquarePostCell.h"

#include <memory>

namespace ui {
class Label;
class View;
} // namespace ui

// A post on a personal home: the time above the post's body; the poster is
// the page's header, so the row shows no picture or name. A post already
// commented on keeps its comment button closed, and a praise tells the
// square.
class PersonalHomeCell : public SquarePostCell {
public:
    PersonalHomeCell()
        : SquarePostCell(BodyLook { .commentClosedWhenCommented = true, .praiseTellsTheSquare = true })
    {
    }
    std::string className() const override { return "PersonalHomeCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    static double heightForPost(const DataItem& post, double listWidth);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

private:
    std::shared_ptr<ui::View> band_;
    std::shared_ptr<ui::Label> timeLabel_;
};
