#include "FormSwitchCell.h"

#include "FormCellViews.h"

#include "kit/data/model/DataItem.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/form/view/FormDataCellDelegate.h"

#include <algorithm>
#include <cctype>

namespace {

bool isOnText(const std::string& value)
{
    return value.size() == 1 && value[0] == '1';
}

} // namespace

double FormSwitchCell::heightForCell(ListView&, ui::IndexPath)
{
    return 44;
}

void FormSwitchCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    setTitle(FormCellViews::title());
    setSwitched(std::make_shared<ui::Switch>());
}

void FormSwitchCell::setTitle(std::shared_ptr<ui::Label> title)
{
    if (title_)
        title_->removeFromSuperview();
    title_ = std::move(title);
    if (title_)
        contentView().addSubview(title_);
}

void FormSwitchCell::setSwitched(std::shared_ptr<ui::Switch> control)
{
    if (switched_)
        switched_->removeFromSuperview();
    switched_ = std::move(control);
    if (!switched_)
        return;
    switched_->addTarget(
        ui::ControlEvent::ValueChanged, os::bindWeak(this, [](FormSwitchCell& cell) { cell.switchValueDidChange(); }));
    contentView().addSubview(switched_);
}

void FormSwitchCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    if (title_)
        title_->setText(row->getString("cellTitle"));
    if (switched_)
        switched_->setOn(DataItemFormData::checked(*row) || isOnText(DataItemFormData::formValue(*row)));
    setNeedsLayout();
}

void FormSwitchCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    double midY = contentView().bounds().height() / 2;
    if (title_)
        FormCellViews::fitLabel(*title_, 10, midY);
    if (switched_) {
        ui::Size size = switched_->sizeThatFits({});
        double right = contentView().bounds().width() - 10;
        switched_->setFrame({ right - size.width, midY - size.height / 2, size.width, size.height });
    }
}

void FormSwitchCell::switchValueDidChange()
{
    auto row = detail();
    if (!row || !switched_)
        return;
    auto keep = sharedFromThis();
    bool on = switched_->isOn();
    DataItemFormData::setFormValue(*row, on ? "1" : "0");
    DataItemFormData::setChecked(*row, on);
    if (auto page = FormCellViews::formDelegate(*this))
        page->switchValueDidChange(row);
}
