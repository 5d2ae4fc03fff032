#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Label;
}

// The column header of the points history: "日期", "类型", "明细", 44 high.
class PointDetailTopView : public ui::View {
public:
    static std::shared_ptr<PointDetailTopView> create(double width);
    std::string className() const override { return "PointDetailTopView"; }

    const std::shared_ptr<ui::Label>& date() const { return date_; }
    const std::shared_ptr<ui::Label>& type() const { return type_; }
    const std::shared_ptr<ui::Label>& score() const { return score_; }

private:
    void build(double width);

    std::shared_ptr<ui::Label> date_;
    std::shared_ptr<ui::Label> type_;
    std::shared_ptr<ui::Label> score_;
    std::shared_ptr<ui::View> line_;
};
