#include "LeaveDetailRowCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

#include <algorithm>

namespace {
constexpr double kRowFont = 14;
constexpr double kRowMargin = 10;

double rowValueWidth(double listWidth)
{
    return listWidth - 3 * kRowMargin - LeaveDetailRowCell::kTitleWidth;
}

std::shared_ptr<ui::Label> rowMeasuringLabel()
{
    auto label = ViewUtil::labelBlack(kRowFont);
    label->setNumberOfLines(0);
    return label;
}
} // namespace

double LeaveDetailRowCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    if (!item)
        return kMinHeight;
    auto label = rowMeasuringLabel();
    label->setText(item->getString("value"));
    double height = label->sizeThatFits({ rowValueWidth(listView.frame().size.width), 1e6 }).height;
    return std::max(kMinHeight, height + 2 * 12);
}

void LeaveDetailRowCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    titleLabel_ = ViewUtil::labelBlack(kRowFont);
    contentView().addSubview(titleLabel_);
    valueLabel_ = rowMeasuringLabel();
    valueLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView().addSubview(valueLabel_);
}

void LeaveDetailRowCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    auto list = listView();
    if (!item || !list)
        return;
    const double height = heightForCell(*list, indexPath());
    titleLabel_->setText(item->getString("title"));
    titleLabel_->setFrame({ kRowMargin, 0, kTitleWidth, kMinHeight });
    valueLabel_->setText(item->getString("value"));
    valueLabel_->setFrame({ 2 * kRowMargin + kTitleWidth, 0, rowValueWidth(listWidth()), height });
}
