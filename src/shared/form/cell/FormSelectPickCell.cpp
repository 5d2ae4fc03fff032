#include "FormSelectPickCell.h"

std::shared_ptr<ui::View> FormSelectPickCell::makePicker()
{
    selectPickView_ = SelectPickView::init();
    selectPickView_->setDelegate(
        std::weak_ptr<SelectPickViewDelegate>(std::static_pointer_cast<FormSelectPickCell>(sharedFromThis())));
    return selectPickView_;
}

void FormSelectPickCell::showCode(const std::string& code)
{
    selectPickView_->setSexType(code);
}

void FormSelectPickCell::selectPickView(SelectPickView&, const std::string& sexType)
{
    writeCode(sexType);
}
