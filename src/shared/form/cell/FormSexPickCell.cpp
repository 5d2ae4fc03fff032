#include "FormSexPickCell.h"

#include "platform/os/WeakSelf.h"

std::shared_ptr<ui::View> FormSexPickCell::makePicker()
{
    sexPickView_ = SexPickView::init();
    sexPickView_->setDelegate(os::sharedSelf(this));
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
