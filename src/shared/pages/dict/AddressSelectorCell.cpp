#include "AddressSelectorCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

void AddressSelectorCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setBgColor(ui::Color::white());
    label_ = ViewUtil::labelBlack(12);
    contentView().addSubview(label_);
}

void AddressSelectorCell::bindCellData()
{
    FlatTableCell::bindCellData();
    if (const DataItemPtr& item = detail())
        label_->setText(item->getString("value"));
    setNeedsLayout();
}

void AddressSelectorCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    if (!label_)
        return;
    const double line = StringLinesUtil::heightForLineNum(1, 12);
    // As wide as the list, from 10 in.
    label_->setFrame({ 10, (kHeight - line) / 2, listWidth(), line });
}
