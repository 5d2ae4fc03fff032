#include "DictViewCell.h"

#include "kit/data/model/DataItem.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

void DictViewCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setBgColor(ui::Color::white());
    label_ = ViewUtil::labelBlack(14);
    contentView().addSubview(label_);
}

void DictViewCell::bindCellData()
{
    FlatTableCell::bindCellData();
    label_->setText(detail() ? detail()->getString("value") : std::string());
    setNeedsLayout();
}

void DictViewCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    if (label_)
        label_->setFrame({ 10, 0, listWidth() - 20, 44 });
}
