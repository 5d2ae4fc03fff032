#include "AssociateDictListCell.h"

#include "kit/data/model/DataItem.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"

void AssociateDictListCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setBgColor(ui::Color::white());
    label_ = ViewUtil::labelBlack(14);
    contentView().addSubview(label_);
}

void AssociateDictListCell::bindCellData()
{
    FlatTableCell::bindCellData();
    label_->setText(detail() ? detail()->getString("value") : std::string());
    setNeedsLayout();
}

void AssociateDictListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    if (label_)
        label_->setFrame({ 10, 0, listWidth() - 20, 44 });
}
