#include "FormMultiInputCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "platform/os/Text.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/util/SharedPages.h"

double FormMultiInputCell::heightForCell(ListView&, ui::IndexPath)
{
    return 44;
}

void FormMultiInputCell::bindCellView()
{
    FormTitleValueCell::bindCellView();
    button_ = ui::Button::create(ui::ButtonType::Custom);
    button_->setBackgroundColor(ui::Color::clear());
    button_->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &FormMultiInputCell::openInput));
    contentView().addSubview(button_);
}

void FormMultiInputCell::bindCellData()
{
    FormTitleValueCell::bindCellData();
    const auto& row = detail();
    if (!row)
        return;
    std::string text = shownText(*row);
    value()->setNumberOfLines(1);
    if (!text.empty())
        value()->setText("已输入" + std::to_string(os::utf16Length(text)) + "字");
}

void FormMultiInputCell::layoutSubviews()
{
    FormTitleValueCell::layoutSubviews();
    button_->setFrame(contentView().bounds());
    contentView().bringSubviewToFront(button_.get());
}

void FormMultiInputCell::openInput()
{
    const auto& row = detail();
    if (!row)
        return;
    editingRow_ = row;
    auto self = os::sharedSelf(this);
    // The full-page input lives with the form's pages, above this cell.
    SharedPages::links().editLongText(ControllerPresenter::presenterFor(*this), DataItemFormData::formValue(*row),
        DataItemFormData::subPlaceholder(*row), DataItemFormData::subTitle(*row), DataItemFormData::isRequired(*row),
        std::int32_t(DataItemFormData::inputMaxCnWordsCount(*row)), self);
}

void FormMultiInputCell::onFormMultiInputViewController(FormMultiInputViewController&, const std::string& inputText)
{
    DataItemPtr row = editingRow_ ? editingRow_ : detail();
    if (!row)
        return;
    DataItemFormData::setFormValue(*row, inputText);
    if (row == detail())
        bindCellData();
}
