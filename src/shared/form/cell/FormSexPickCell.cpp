#include "FormSexPickCell.h"

std::shared_ptr<ui::View> FormSexPickCell::makePicker()
{
    sexPickView_ = SexPickView::init();
    sexPickView_->setDelegate(
        std::weak_ptr<SexPickViewDelegate>(std::static_pointer_cast<FormSexPickCell>(sharedFromThis())));
    return sexPickView_;
}

void FormSexPickCell::showCode(const std::string& code)
{
    sexPickView_->setSexType(code);
}

void FormSexPickCell::sexPickView(SexPickView&, const std::string& sexType)
{
    writeCode(sexType);
}
