#include "VacateSelectorCell.h"

#include "FormCellViews.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/form/datamodel/DataItem+FormData.h"

double VacateSelectorCell::heightForCell(ListView&, ui::IndexPath)
{
    return 44;
}

void VacateSelectorCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    requiredMark_ = FormCellViews::requiredMark();
    contentView().addSubview(requiredMark_);
    title_ = FormCellViews::title();
    contentView().addSubview(title_);
    vacateSelectPickView_ = ::VacateSelectPickView::init();
    vacateSelectPickView_->setDelegate(std::weak_ptr<VacateSelectPickViewDelegate>(std::static_pointer_cast<VacateSelectorCell>(sharedFromThis())));
    contentView().addSubview(vacateSelectPickView_);
}

void VacateSelectorCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    requiredMark_->setHidden(!DataItemFormData::isRequired(*row));
    title_->setText(DataItemFormData::cellTitle(*row));
    vacateSelectPickView_->setLeaveType(DataItemFormData::formValue(*row));
    setNeedsLayout();
}

void VacateSelectorCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    ui::Rect content = contentView().bounds();
    double midY = content.height() / 2;
    FormCellViews::fitLabel(*title_, 10, midY);
    FormCellViews::placeRequiredMark(*requiredMark_, midY);
    ui::Size size = vacateSelectPickView_->frame().size;
    vacateSelectPickView_->setFrame({ content.width() - size.width, midY - size.height / 2, size.width, size.height });
}

void VacateSelectorCell::VacateSelectPickView(::VacateSelectPickView&, const std::string& selectType)
{
    if (detail())
        DataItemFormData::setFormValue(*detail(), selectType);
}
