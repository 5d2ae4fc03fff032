#include "SexPickView.h"

#include "shared/image/ImageBtn.h"

std::shared_ptr<SexPickView> SexPickView::init()
{
    return initWithFrame({});
}

std::shared_ptr<SexPickView> SexPickView::initWithFrame(const ui::Rect& frame)
{
    auto picker = std::make_shared<SexPickView>();
    picker->setFrame(frame);
    picker->setUpChoices({ "男", "1", ImageBtn::icon_male_normal(), ImageBtn::icon_male_selected() },
        { "女", "2", ImageBtn::icon_female_normal(), ImageBtn::icon_female_selected() }, 14, "#333333");
    return picker;
}

void SexPickView::tellPicked(const std::string& code)
{
    if (auto delegate = delegate_.lock())
        delegate->sexPickView(*this, code);
}
