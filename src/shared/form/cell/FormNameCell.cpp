#include "FormNameCell.h"

#include "FormCellViews.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"

#include <algorithm>

double FormNameCell::heightForCell(ListView&, ui::IndexPath)
{
    return 44;
}

void FormNameCell::bindCellView()
{
    setBgColor(ui::Color::white());
    title_ = FormCellViews::title();
    contentView().addSubview(title_);
    arrow_ = FormCellViews::arrow();
    contentView().addSubview(arrow_);
}

void FormNameCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    title_->setText(DataItemFormData::cellTitle(*row));
    title_->setTextColor(DataItemFormData::titleColor(*row).value_or(ui::Color::black()));
    setNeedsLayout();
}

void FormNameCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    double midY = contentView().bounds().height() / 2;
    title_->setFrame({ 10, midY - 22, std::max(0.0, listWidth() - 30), 44 });
    FormCellViews::placeArrow(*arrow_, listWidth(), midY);
}
