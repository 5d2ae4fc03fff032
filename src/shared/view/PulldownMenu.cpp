#include "PulldownMenu.h"

#include "kit/category/NSString+Check.h"
#include "kit/category/UIColor+ORV.h"
#include "shared/image/ImageCourseware.h"
#include "shared/util/Setting.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

PulldownMenu::PulldownMenu(const ui::Rect& frame)
    : ui::View(frame)
{
    label_ = ui::Label::create(bounds());
    label_->setFont(ui::Font::systemFont(15));
    addSubview(label_);
    icon_ = ui::ImageView::create({ 0, 0, kIconWidth, kIconHeight });
    addSubview(icon_);
    setStatus(Normal);
}

std::shared_ptr<PulldownMenu> PulldownMenu::create(const ui::Rect& frame)
{
    return std::make_shared<PulldownMenu>(frame);
}

void PulldownMenu::setTitle(const std::string& title)
{
    title_ = title;
    if (!hasOriginTitle_) {
        originTitle_ = title;
        hasOriginTitle_ = true;
    }
    label_->setText(title);
    label_->sizeToFit();
    ui::Size size = label_->frame().size;
    double height = bounds().size.height;
    double left = (bounds().size.width - (size.width + kIconWidth + kIconGap)) / 2;
    label_->setFrame({ left, (height - size.height) / 2, size.width, size.height });
    icon_->setFrame({ left + size.width + kIconGap, height / 2, kIconWidth, kIconHeight });
}

void PulldownMenu::revertTitle()
{
    setTitle(originTitle_);
}

void PulldownMenu::setStatus(int status)
{
    if (status == Chosen && NSStringCheck::equalsIgnoreCase(title_, originTitle_))
        status = Normal;
    status_ = status;
    switch (status) {
    case Chosen:
        label_->setTextColor(Setting::themeColor());
        icon_->setImage(ImageCourseware::courseware_icon_trangle_selected());
        break;
    case Open:
        label_->setTextColor(Setting::themeColor());
        icon_->setImage(ImageCourseware::courseware_icon_trangle_upnormal());
        break;
    default:
        label_->setTextColor(*UIColorORV::fromString("#333333"));
        icon_->setImage(ImageCourseware::courseware_icon_trangle_normal());
        break;
    }
}
