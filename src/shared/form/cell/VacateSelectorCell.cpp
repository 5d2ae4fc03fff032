#include "VacateSelectorCell.h"

#include "platform/os/WeakSelf.h"

std::shared_ptr<ui::View> VacateSelectorCell::makePicker()
{
    vacateSelectPickView_ = ::VacateSelectPickView::init();
    vacateSelectPickView_->setDelegate(os::sharedSelf(this));
    return vacateSelectPickView_;
}

void VacateSelectorCell::showCode(const std::string& code)
{
    vacateSelectPickView_->setLeaveType(code);
}

void VacateSelectorCell::VacateSelectPickView(::VacateSelectPickView&, const std::string& selectType)
{
    writeCode(selectType);
}
