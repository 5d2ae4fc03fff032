#include "FormSelectPickCell.h"

#include "platform/os/WeakSelf.h"

std::shared_ptr<ui::View> FormSelectPickCell::makePicker()
{
    selectPickView_ = SelectPickView::init();
    selectPickView_->setDelegate(os::sharedSelf(this));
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
