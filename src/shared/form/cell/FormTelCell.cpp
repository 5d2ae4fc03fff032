#include "FormTelCell.h"

#include "FormCellViews.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/image/ImageBtn.h"

double FormTelCell::heightForCell(ListView&, ui::IndexPath)
{
    double line = FormCellViews::lineHeight(10);
    return 10 + line + 5 + line + 10;
}

void FormTelCell::bindCellView()
{
    setBgColor(ui::Color::white());
    title_ = FormCellViews::title(10);
    contentView().addSubview(title_);
    tel_ = FormCellViews::title(10);
    contentView().addSubview(tel_);
    telIndicator_ = ui::ImageView::create({ 0, 0, 15, 15 });
    telIndicator_->setImage(ImageBtn::icon_phone1());
    telIndicator_->layer().cornerRadius = 2;
    telIndicator_->setClipsToBounds(true);
    contentView().addSubview(telIndicator_);
}

void FormTelCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    title_->setText(DataItemFormData::cellTitle(*row));
    tel_->setText(DataItemFormData::formValue(*row));
    setNeedsLayout();
}

void FormTelCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    double line = FormCellViews::lineHeight(10);
    title_->setFrame({ 10, 10, FormCellViews::textWidth(title_->text(), 10), line });
    tel_->setFrame({ 10, title_->frame().maxY() + 5, FormCellViews::textWidth(tel_->text(), 10), line });
    telIndicator_->setFrame({ tel_->frame().maxX() + 5, tel_->frame().midY() - 7.5, 15, 15 });
}
