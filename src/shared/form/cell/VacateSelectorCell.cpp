#include "VacateSelectorCell.h"

std::shared_ptr<ui::View> VacateSelectorCell::makePicker()
{
    vacateSelectPickView_ = ::VacateSelectPickView::init();
    vacateSelectPickView_->setDelegate(
        std::weak_ptr<VacateSelectPickViewDelegate>(std::static_pointer_cast<VacateSelectorCell>(sharedFromThis())));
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
