#include "ClearEmptyCell.h"

#include "FormCellViews.h"

#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"

#include <algorithm>

double ClearEmptyCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    return row && !DataItemFormData::cellTitle(*row).empty() ? 30 : 10;
}

void ClearEmptyCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setUserInteractionEnabled(false);
    title_ = FormCellViews::title(12);
    contentView().addSubview(title_);
}

void ClearEmptyCell::bindCellData()
{
    const auto& row = detail();
    std::string text = row ? DataItemFormData::cellTitle(*row) : std::string();
    setBgColor(row ? DataItemFormData::bgColor(*row).value_or(ui::Color::clear()) : ui::Color::clear());
    title_->setText(text);
    title_->setHidden(text.empty());
    title_->setTextColor(FormCellViews::colorOr(row ? DataItemFormData::titleColor(*row) : std::nullopt, "#333333"));
    setNeedsLayout();
}

void ClearEmptyCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    title_->setFrame({ 10, 0, std::max(0.0, listWidth() - 20), 30 });
}
