#include "CourseDetailRelatedCell.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

#include <algorithm>

void CourseDetailRelatedCell::bindCellView()
{
    DataTableCell::bindCellView();
    line_ = ViewUtil::lineGrayHorizontal(0);
    contentView().addSubview(line_);
    priceLabel_ = ViewUtil::labelBlack(14);
    priceLabel_->setTextColor(UIColorORV::fromString(std::string("#FF6600")).value_or(ui::Color::black()));
    contentView().addSubview(priceLabel_);
    titleLabel_ = ViewUtil::labelBlack(14);
    titleLabel_->setNumberOfLines(0);
    contentView().addSubview(titleLabel_);
}

void CourseDetailRelatedCell::bindCellData()
{
    DataTableCell::bindCellData();
    const DataItemPtr& item = detail();
    titleLabel_->setText(item ? item->getString("title") : std::string());
    priceLabel_->setText(item ? item->getString("priceStr") : std::string());
    setNeedsLayout();
}

void CourseDetailRelatedCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    if (!titleLabel_)
        return;
    const double width = listWidth();
    auto line = line_->frame();
    line_->setFrame({ 10, 0, width - 10, line.size.height });
    priceLabel_->setFrame({ 0, 0, width, kHeight });
    priceLabel_->sizeToFit();
    auto price = priceLabel_->frame();
    price.origin = { width - 10 - price.size.width, (kHeight - price.size.height) / 2 };
    priceLabel_->setFrame(price);
    const double titleWidth = std::max(0.0, width - 30 - price.size.width);
    const double titleHeight
        = std::min(kHeight, NSStringMisc::sizeWithFontSize(titleLabel_->text(), 14, titleWidth).height);
    titleLabel_->setFrame({ 10, (kHeight - titleHeight) / 2, titleWidth, titleHeight });
}
