#pragma once

#include "kit/listview/FlatTableCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// An order of a course: the buyer and the order's state, the course and its
// total price, the order type and the date.
class OrdersListCell : public FlatTableCell {
public:
    std::string className() const override { return "OrdersListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The state's colour: new red, confirmed green, any other grey.
    static ui::Color orderStatusColor(std::int32_t orderStatus);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& userName() const { return userName_; }
    const std::shared_ptr<ui::Label>& orderStatus() const { return orderStatus_; }
    const std::shared_ptr<ui::Label>& courseTitle() const { return courseTitle_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Label>& createDate() const { return createDate_; }
    const std::shared_ptr<ui::Label>& orderType() const { return orderType_; }

private:
    std::shared_ptr<ui::Label> userName_;
    std::shared_ptr<ui::Label> orderStatus_;
    std::shared_ptr<ui::Label> courseTitle_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> createDate_;
    std::shared_ptr<ui::Label> orderType_;
};
