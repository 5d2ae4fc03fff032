#include "FormSexPickCell.h"

#include "FormCellViews.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/form/datamodel/DataItem+FormData.h"

double FormSexPickCell::heightForCell(ListView&, ui::IndexPath)
{
    return 44;
}

void FormSexPickCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    requiredMark_ = FormCellViews::requiredMark();
    contentView().addSubview(requiredMark_);
    title_ = FormCellViews::title();
    contentView().addSubview(title_);
    sexPickView_ = SexPickView::init();
    sexPickView_->setDelegate(std::weak_ptr<SexPickViewDelegate>(std::static_pointer_cast<FormSexPickCell>(sharedFromThis())));
    contentView().addSubview(sexPickView_);
}

void FormSexPickCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    requiredMark_->setHidden(!DataItemFormData::isRequired(*row));
    title_->setText(DataItemFormData::cellTitle(*row));
    sexPickView_->setSexType(DataItemFormData::formValue(*row));
    setNeedsLayout();
}

void FormSexPickCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    ui::Rect content = contentView().bounds();
    double midY = content.height() / 2;
    FormCellViews::fitLabel(*title_, 10, midY);
    FormCellViews::placeRequiredMark(*requiredMark_, midY);
    ui::Size size = sexPickView_->frame().size;
    sexPickView_->setFrame({ content.width() - size.width, midY - size.height / 2, size.width, size.height });
}

void FormSexPickCell::sexPickView(SexPickView&, const std::string& sexType)
{
    if (detail())
        DataItemFormData::setFormValue(*detail(), sexType);
}
