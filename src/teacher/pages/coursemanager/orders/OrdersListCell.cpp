#include "OrdersListCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/category/UILabel+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kOrderRowMargin = 10;
constexpr const char* kOrderGrey = "#797979";

// Fits a label to its one-line text, at most `maxWidth` wide, its right edge at `right`.
void fitRightAligned(ui::Label& label, double top, double right, double maxWidth)
{
    label.setFrame({ 0, top, 0, 0 });
    UILabelORV::autoFitMaxLine(label, 1, std::max(0.0, maxWidth));
    ui::Rect frame = label.frame();
    frame.origin.x = right - frame.size.width;
    label.setFrame(frame);
}

} // namespace

double OrdersListCell::heightForCell(ListView&, ui::IndexPath)
{
    return std::ceil(StringLinesUtil::heightForLineNum(1, 16) + 10 + 10 + StringLinesUtil::heightForLineNum(1, 14) + 5
        + StringLinesUtil::heightForLineNum(1, 12) + 10);
}

ui::Color OrdersListCell::orderStatusColor(std::int32_t orderStatus)
{
    switch (orderStatus) {
    case 1:
        return ui::Color::red();
    case 2:
        return *UIColorORV::fromString("#008000");
    default:
        return *UIColorORV::fromString(kOrderGrey);
    }
}

void OrdersListCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setBgColor(ui::Color::white());
    orderStatus_ = ViewUtil::labelBlack(12);
    orderStatus_->setTextAlignment(ui::TextAlignment::Right);
    userName_ = ViewUtil::labelBlack(16);
    priceLabel_ = ViewUtil::labelBlack(12);
    priceLabel_->setTextColor(*UIColorORV::fromString(kOrderGrey));
    courseTitle_ = ViewUtil::labelBlack(14);
    orderType_ = ViewUtil::labelBlack(12);
    createDate_ = ViewUtil::labelBlack(12);
    createDate_->setTextColor(*UIColorORV::fromString(kOrderGrey));
    for (const auto& label : { orderStatus_, userName_, priceLabel_, courseTitle_, orderType_, createDate_ })
        contentView().addSubview(label);
}

void OrdersListCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    if (!item)
        return;
    orderStatus_->setText(item->getString("orderStatusStr"));
    orderStatus_->setTextColor(orderStatusColor(item->getInt("orderStatus")));
    userName_->setText(item->getString("userNickName"));
    priceLabel_->setText("订单总价: " + item->getString("priceStr"));
    courseTitle_->setText(item->getString("title"));
    orderType_->setText(item->getString("orderTypeStr"));
    createDate_->setText(item->getString("createDateStr"));
    setNeedsLayout();
}

void OrdersListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    if (!userName_)
        return;
    const double right = listWidth() - kOrderRowMargin;
    const double stateWidth = StringLinesUtil::widthForWordsNum(5, 12);
    orderStatus_->setFrame({ right - stateWidth, 10, stateWidth, StringLinesUtil::heightForLineNum(1, 12) });
    const double nameHeight = StringLinesUtil::heightForLineNum(1, 16);
    userName_->setFrame({ kOrderRowMargin, 10, orderStatus_->frame().origin.x - kOrderRowMargin, nameHeight });

    const double courseTop = userName_->frame().maxY() + 10;
    fitRightAligned(*priceLabel_, courseTop, right, StringLinesUtil::widthForWordsNum(12, 12));
    courseTitle_->setFrame({ kOrderRowMargin, courseTop, 0, 0 });
    UILabelORV::autoFitMaxLine(*courseTitle_, 1, std::max(0.0, priceLabel_->frame().origin.x - kOrderRowMargin));
    ui::Rect price = priceLabel_->frame();
    price.origin.y = courseTitle_->frame().origin.y + (courseTitle_->frame().size.height - price.size.height) / 2;
    priceLabel_->setFrame(price);

    const double bottomTop = courseTitle_->frame().maxY() + 5;
    fitRightAligned(*orderType_, bottomTop, right, 100);
    createDate_->setFrame({ kOrderRowMargin, bottomTop, 0, 0 });
    UILabelORV::autoFitMaxLine(*createDate_, 1, std::max(0.0, orderType_->frame().origin.x - kOrderRowMargin));
}
