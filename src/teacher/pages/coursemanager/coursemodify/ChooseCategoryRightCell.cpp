#include "ChooseCategoryRightCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/image/ImageBtn.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kChooseRightCellFont = 14;
constexpr double kChooseCheckMarkSide = 16;

} // namespace

void ChooseCategoryRightCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    checkMark_ = ui::ImageView::create();
    contentView().addSubview(checkMark_);
    label_ = ViewUtil::labelBlack(kChooseRightCellFont);
    contentView().addSubview(label_);
    line_ = ViewUtil::lineGrayHorizontal(listWidth());
    contentView().addSubview(line_);
}

void ChooseCategoryRightCell::bindCellData()
{
    const bool checked = detail() && detail()->getBool("checked");
    checkMark_->setImage(checked ? ImageBtn::checkbox_checked() : ImageBtn::checkbox_unchecked());
    label_->setText(detail() ? detail()->getString("value") : std::string());
    label_->setTextColor(*UIColorORV::fromString(std::string(checked ? "#ff9900" : "#333333")));
    setNeedsLayout();
}

void ChooseCategoryRightCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    if (!label_)
        return;
    const double width = listWidth();
    const double height = contentView().bounds().size.height;
    checkMark_->setFrame({ 10, (height - kChooseCheckMarkSide) / 2, kChooseCheckMarkSide, kChooseCheckMarkSide });
    const double left = checkMark_->frame().maxX() + 10;
    const double line = StringLinesUtil::heightForLineNum(1, kChooseRightCellFont);
    label_->setFrame({ left, (height - line) / 2, width - 10 - left, line });
    const double thickness = line_->frame().height();
    line_->setFrame({ 0, height - thickness, width, thickness });
}
