#include "MemberCheckListCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/image/ImageBtn.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

void MemberCheckListCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setBgColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    checkImageView_ = ui::ImageView::create({ 10, 15, 14, 14 });
    titleLabel_ = ViewUtil::labelBlack(14);
    contentView().addSubview(checkImageView_);
    contentView().addSubview(titleLabel_);
}

void MemberCheckListCell::bindCellData()
{
    FlatTableCell::bindCellData();
    if (!detail())
        return;
    const DataItem& row = *detail();
    checkImageView_->setImage(
        DataItemFormData::checked(row) ? ImageBtn::checkbox_checked() : ImageBtn::checkbox_unchecked());
    titleLabel_->setText(row.getString(titleKey()));
    const bool disabled = DataItemFormData::disabled(row);
    setUserInteractionEnabled(!disabled);
    contentView().setAlpha(disabled ? 0.5 : 1.0);
    setNeedsLayout();
}

void MemberCheckListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    if (!titleLabel_)
        return;
    const double height = contentView().bounds().size.height;
    checkImageView_->setFrame({ 10, (height - 14) / 2, 14, 14 });
    const double left = checkImageView_->frame().maxX() + 10;
    const double lineHeight = StringLinesUtil::heightForLineNum(1, 14);
    titleLabel_->setFrame({ left, (height - lineHeight) / 2,
        std::max(0.0, listWidth() - checkImageView_->frame().maxX() - 20), lineHeight });
}
