#include "FormPasswordCell.h"

#include "FormCellViews.h"

#include "kit/data/model/DataItem.h"
#include "platform/os/WeakSelf.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/util/ViewUtil.h"

#include <algorithm>

namespace {

constexpr double kPasswordRowHeight = 44;

} // namespace

double FormPasswordCell::heightForCell(ListView&, ui::IndexPath)
{
    return kPasswordRowHeight;
}

void FormPasswordCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    auto self = os::sharedSelf(this);
    input_ = ViewUtil::inputPassword("", { 0, kPasswordRowHeight }, self);
    input_->addTarget(ui::ControlEvent::EditingChanged,
        os::bindWeak(this, [](FormPasswordCell& cell) { FormCellViews::fieldDidChange(cell, *cell.input_); }));
    contentView().addSubview(input_);
}

void FormPasswordCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    input_->setPlaceholder(DataItemFormData::placeholder(*row));
    input_->setText(DataItemFormData::formValue(*row));
    FormCellViews::setReturnKey(*this, *input_);
    setNeedsLayout();
}

void FormPasswordCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    double midY = contentView().bounds().height() / 2;
    input_->setFrame({ 10, midY - kPasswordRowHeight / 2, std::max(0.0, listWidth() - 20), kPasswordRowHeight });
}

void FormPasswordCell::textFieldDidBeginEditing(ui::TextField& field)
{
    FormCellViews::fieldDidBegin(*this, field);
}

void FormPasswordCell::textFieldDidEndEditing(ui::TextField& field)
{
    FormCellViews::fieldDidEnd(*this, field);
}

bool FormPasswordCell::textFieldShouldReturn(ui::TextField& field)
{
    FormCellViews::fieldDidReturn(*this, field);
    return false;
}
