/*
 * Shows a short text in a small round marker whose width depends on the text's length. The
 * constructor builds the label first, because setBadgeValue measures and places it.
 */
#include "BCTabBarBadge.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/UIView+AdjustPosition.h"
#include "kit/util/UIImage+ORV.h"

#include "platform/os/Text.h"
#include "platform/ui/Label.h"

BCTabBarBadge::BCTabBarBadge(const std::string& badgeValue)
    : ui::ImageView(ui::Rect { 0, 0, kBadgeSize, kBadgeSize })
{
    setImage(UIImageORV::imageResource("common_icon_bubble.png"));
    label_ = ui::Label::create();
    label_->setFont(ui::Font::boldSystemFont(10));
    label_->setTextColor(ui::Color::rgb(255, 0, 0));
    label_->setBackgroundColor(ui::Color::clear());
    label_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(label_);
    layer().cornerRadius = frame().width() / 2;
    // Clipping is what makes a badge of zero width hide its label as well.
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::rgb(255, 0, 0));
    setBadgeValue(badgeValue);
}

void BCTabBarBadge::setBadgeValue(const std::string& value)
{
    badgeValue_ = NSStringMisc::trim(value);
    ui::Rect f = frame();
    std::string shown = badgeValue_;
    // Counted in UTF-16 units after trimming: "7" and "12" show as they are, "123" shows "N",
    // while badgeValue_ keeps the full text.
    std::size_t length = os::utf16Length(badgeValue_);
    if (badgeValue_.empty() || badgeValue_ == "0")
        f.size.width = 0;
    else if (length == 1)
        f.size.width = thinnerWidth_;
    else if (length == 2)
        f.size.width = widerWidth_;
    else {
        f.size.width = thinnerWidth_;
        shown = "N";
    }
    f.size.height = height_;
    setFrame(f);
    label_->setText(shown);
    // The height limit of 1000 is only generous room, so the label gets its natural height and can
    // then be centred.
    ui::Size fit = label_->sizeThatFits({ f.width(), 1000 });
    label_->setFrame({ 0, 0, f.width(), fit.height });
    UIViewAdjustPosition::verticalCenterInView(*label_, *this);
}
