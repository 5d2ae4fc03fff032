#include "FormSelectPickCell.h"

#include "FormCellViews.h"

#include "kit/data/model/DataItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/form/datamodel/DataItem+FormData.h"

double FormSelectPickCell::heightForCell(ListView&, ui::IndexPath)
{
    return 44;
}

void FormSelectPickCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    requiredMark_ = FormCellViews::requiredMark();
    contentView().addSubview(requiredMark_);
    title_ = FormCellViews::title();
    contentView().addSubview(title_);
    selectPickView_ = SelectPickView::init();
    selectPickView_->setDelegate(std::weak_ptr<SelectPickViewDelegate>(std::static_pointer_cast<FormSelectPickCell>(sharedFromThis())));
    contentView().addSubview(selectPickView_);
}

void FormSelectPickCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    requiredMark_->setHidden(!DataItemFormData::isRequired(*row));
    title_->setText(DataItemFormData::cellTitle(*row));
    selectPickView_->setSexType(DataItemFormData::formValue(*row));
    setNeedsLayout();
}

void FormSelectPickCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    ui::Rect content = contentView().bounds();
    double midY = content.height() / 2;
    FormCellViews::fitLabel(*title_, 10, midY);
    FormCellViews::placeRequiredMark(*requiredMark_, midY);
    ui::Size size = selectPickView_->frame().size;
    selectPickView_->setFrame({ content.width() - size.width, midY - size.height / 2, size.width, size.height });
}

void FormSelectPickCell::selectPickView(SelectPickView&, const std::string& sexType)
{
    if (detail())
        DataItemFormData::setFormValue(*detail(), sexType);
}
