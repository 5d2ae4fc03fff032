#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>

namespace ui {
class Label;
}

// A points history entry: its date, the kind of entry and the score, 44 high.
class PointDetailEmptyCell : public FlatTableCell {
public:
    std::string className() const override { return "PointDetailEmptyCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& date() const { return date_; }
    const std::shared_ptr<ui::Label>& type() const { return type_; }
    const std::shared_ptr<ui::Label>& point() const { return point_; }

private:
    std::shared_ptr<ui::Label> date_;
    std::shared_ptr<ui::Label> type_;
    std::shared_ptr<ui::Label> point_;
};
