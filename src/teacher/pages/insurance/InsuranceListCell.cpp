#include "InsuranceListCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

#include <algorithm>

void InsuranceListCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setBgColor(ui::Color::white());
    const auto grey = *UIColorORV::fromString("#797979");
    nickNameLabel_ = ViewUtil::labelBlack(14);
    nickNameLabel_->setTextColor(*UIColorORV::fromString("#333333"));
    phoneLabel_ = ViewUtil::labelBlack(12);
    phoneLabel_->setTextColor(grey);
    dateLabel_ = ViewUtil::labelBlack(12);
    dateLabel_->setTextColor(grey);
    dateLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView().addSubview(nickNameLabel_);
    contentView().addSubview(phoneLabel_);
    contentView().addSubview(dateLabel_);
}

void InsuranceListCell::bindCellData()
{
    FlatTableCell::bindCellData();
    if (!detail())
        return;
    const DataItem& policy = *detail();
    const double width = listWidth();
    const double h12 = StringLinesUtil::heightForLineNum(1, 12);
    const double h14 = StringLinesUtil::heightForLineNum(1, 14);
    const double dateWidth = StringLinesUtil::widthForWordsNum(9, 12);
    dateLabel_->setFrame({ width - 10 - dateWidth, 10, dateWidth, h12 });
    dateLabel_->setText(policy.getString("createDateStr"));
    nickNameLabel_->setFrame({ 10, 10, std::max(0.0, dateLabel_->frame().origin.x - 10 - 10), h14 });
    nickNameLabel_->setText(policy.getString("nickName"));
    phoneLabel_->setFrame({ 10, nickNameLabel_->frame().maxY() + 10, std::max(0.0, width - 20), h12 });
    phoneLabel_->setText(policy.getString("phoneStr"));
}
