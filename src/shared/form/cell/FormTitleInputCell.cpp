#include "FormTitleInputCell.h"

#include "FormCellViews.h"

#include "kit/data/model/DataItem.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/util/ViewUtil.h"

#include <algorithm>

namespace {

constexpr double kInputRowHeight = 44;

ui::KeyboardType keyboardFor(const DataItem& row)
{
    if (DataItemFormData::inputNumeric(row))
        return ui::KeyboardType::NumberPad;
    if (DataItemFormData::inputEmail(row))
        return ui::KeyboardType::EmailAddress;
    if (DataItemFormData::inputChinese(row))
        return ui::KeyboardType::Default;
    return ui::KeyboardType::ASCIICapable;
}

} // namespace

double FormTitleInputCell::heightForCell(ListView&, ui::IndexPath)
{
    return kInputRowHeight;
}

void FormTitleInputCell::bindCellView()
{
    FormCellViews::addTitleViews(*this, requiredMark_, title_);
    auto self = os::sharedSelf(this);
    input_ = ViewUtil::inputNormal("", { 0, kInputRowHeight }, self);
    input_->setTextAlignment(inputAlignment());
    input_->addTarget(ui::ControlEvent::EditingChanged,
        os::bindWeak(this, [](FormTitleInputCell& cell) { cell.onEditingChanged(); }));
    contentView().addSubview(input_);
}

void FormTitleInputCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    FormCellViews::showTitle(*row, *requiredMark_, *title_);
    input_->setPlaceholder(DataItemFormData::placeholder(*row));
    input_->setText(DataItemFormData::formValue(*row));
    auto keyboard = keyboardFor(*row);
    if (input_->keyboardType() != keyboard)
        input_->setKeyboardType(keyboard);
    FormCellViews::setReturnKey(*this, *input_);
    setNeedsLayout();
}

double FormTitleInputCell::titleWidth() const
{
    return FormCellViews::textWidth(title_->text(), 14);
}

void FormTitleInputCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    double midY = contentView().bounds().height() / 2;
    double lineHeight = FormCellViews::lineHeight(14);
    title_->setFrame({ 10, midY - lineHeight / 2, titleWidth(), lineHeight });
    FormCellViews::placeRequiredMark(*requiredMark_, midY);
    double left = title_->frame().maxX() + 10;
    double width = std::max(0.0, listWidth() - 20 - title_->frame().maxX());
    input_->setFrame({ left, midY - kInputRowHeight / 2, width, kInputRowHeight });
}

void FormTitleInputCell::textFieldDidBeginEditing(ui::TextField& field)
{
    FormCellViews::fieldDidBegin(*this, field);
}

void FormTitleInputCell::onEditingChanged()
{
    FormCellViews::fieldDidChange(*this, *input_);
}

void FormTitleInputCell::textFieldDidEndEditing(ui::TextField& field)
{
    FormCellViews::fieldDidEnd(*this, field);
}

bool FormTitleInputCell::textFieldShouldReturn(ui::TextField& field)
{
    FormCellViews::fieldDidReturn(*this, field);
    return false;
}
