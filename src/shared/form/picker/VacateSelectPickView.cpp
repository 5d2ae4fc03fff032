#include "VacateSelectPickView.h"

#include "shared/image/ImageBtn.h"

std::shared_ptr<VacateSelectPickView> VacateSelectPickView::init()
{
    return initWithFrame({});
}

std::shared_ptr<VacateSelectPickView> VacateSelectPickView::initWithFrame(const ui::Rect& frame)
{
    auto picker = std::make_shared<VacateSelectPickView>();
    picker->setFrame(frame);
    picker->setUpChoices({ "病假", "1", nullptr, nullptr }, { "事假", "2", nullptr, nullptr }, 16, "#04A16A");
    return picker;
}

void VacateSelectPickView::tellPicked(const std::string& code)
{
    if (auto delegate = delegate_.lock())
        delegate->VacateSelectPickView(*this, code);
}
