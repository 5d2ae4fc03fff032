#include "SelectPickView.h"

#include "shared/image/ImageBtn.h"

std::shared_ptr<SelectPickView> SelectPickView::init()
{
    return initWithFrame({});
}

std::shared_ptr<SelectPickView> SelectPickView::initWithFrame(const ui::Rect& frame)
{
    auto picker = std::make_shared<SelectPickView>();
    picker->setFrame(frame);
    picker->setUpChoices({ "是", "1", ImageBtn::checkbox_unchecked(), ImageBtn::checkbox_checked() },
        { "否", "0", ImageBtn::checkbox_unchecked(), ImageBtn::checkbox_checked() }, 14, "#333333");
    return picker;
}

void SelectPickView::tellPicked(const std::string& code)
{
    if (auto delegate = delegate_.lock())
        delegate->selectPickView(*this, code);
}
