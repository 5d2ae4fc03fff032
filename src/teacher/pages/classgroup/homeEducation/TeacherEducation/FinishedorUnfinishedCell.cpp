#include "FinishedorUnfinishedCell.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/LaceView.h"

void FinishedorUnfinishedCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::white());
    const double width = listWidth();

    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::systemFont(14));
    titleLabel_->setTextColor(ui::Color::hex(0x333333));
    contentView().addSubview(titleLabel_);

    arrow_ = ViewUtil::arrowGray();
    arrow_->setFrame({ width - 10 - 7, (44 - 10) / 2.0, 7, 10 });
    contentView().addSubview(arrow_);

    valueLabel_ = ui::Label::create();
    valueLabel_->setFont(ui::Font::systemFont(12));
    valueLabel_->setTextColor(ui::Color::hex(0x00d186));
    contentView().addSubview(valueLabel_);

    laceView_ = LaceView::initWithFrame({ 0, 38.5, width, 5.5 });
    contentView().addSubview(laceView_);
}

void FinishedorUnfinishedCell::bindCellData()
{
    const DataItemPtr& row = detail();
    if (!row)
        return;
    const double width = listWidth();
    titleLabel_->setText(DataItemFormData::cellTitle(*row));
    titleLabel_->sizeToFit();
    auto t = titleLabel_->frame();
    titleLabel_->setFrame({ 10, (44 - t.size.height) / 2, t.size.width, t.size.height });

    valueLabel_->setText(DataItemFormData::cellValue(*row));
    valueLabel_->sizeToFit();
    auto v = valueLabel_->frame();
    const double arrowLeft = width - 10 - 7;
    valueLabel_->setFrame({ arrowLeft - 10 - v.size.width, (44 - v.size.height) / 2, v.size.width, v.size.height });
}
