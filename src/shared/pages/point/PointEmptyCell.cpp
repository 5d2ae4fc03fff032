#include "PointEmptyCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/util/ViewUtil.h"

double PointEmptyCell::heightForCell(ListView&, ui::IndexPath)
{
    return 44;
}

void PointEmptyCell::bindCellView()
{
    setBgColor(ui::Color::white());
    title_ = ViewUtil::labelBlack(12);
    contentView().addSubview(title_);
    arrow_ = ViewUtil::arrowGray();
    contentView().addSubview(arrow_);
}

void PointEmptyCell::bindCellData()
{
    const auto& row = detail();
    title_->setText(row ? row->getString("cellTitle") : std::string());
    setNeedsLayout();
}

void PointEmptyCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const double height = bounds().size.height;
    const double width = listWidth();
    const double line = StringLinesUtil::heightForLineNum(1, 12);
    title_->setFrame({ 22, (height - line) / 2, width - 32, line });
    auto arrow = arrow_->frame();
    arrow.origin = { width - 10 - arrow.size.width, (height - arrow.size.height) / 2 };
    arrow_->setFrame(arrow);
}
