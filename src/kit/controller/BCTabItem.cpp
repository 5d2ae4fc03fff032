/*
 * Draws one tab button: an icon, a title below it and a badge near the icon's right top. The
 * constructor sets images and colours for each control state, and layoutSubviews places the parts
 * by hand after the base layout has run. The badge is placed both when it is set and on each
 * layout, since the button may have no size yet when the badge arrives.
 */
#include "BCTabItem.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabBarBadge.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace {

ui::Color colorOf(const char* text)
{
    return UIColorORV::fromString(std::string(text)).value_or(ui::Color::black());
}

// Setting insets asks for another layout; inside layout only a change may.
template <class Set> void setInsetsIfChanged(const ui::EdgeInsets& wanted, const ui::EdgeInsets& current, Set set)
{
    if (!(wanted == current))
        set(wanted);
}

} // namespace

BCTabItem::BCTabItem(ui::ImagePtr iconImage, ui::ImagePtr selectedImage, const std::string& labelName,
    std::weak_ptr<BCNavigationController> tabViewController)
    : tabViewController_(std::move(tabViewController))
{
    setBackgroundColor(ui::Color::clear());
    setImage(iconImage, ui::ControlState::Normal);
    setImage(selectedImage, ui::ControlState::Highlighted);
    setImage(selectedImage, ui::ControlState::Selected);
    hasTitle_ = !labelName.empty();
    if (hasTitle_)
        setTitle(labelName, ui::ControlState::Normal);
    titleLabel().setFont(ui::Font::systemFont(kTitleFontSize));
    setTitleColor(colorOf("#828291"), ui::ControlState::Normal);
    setTitleColor(colorOf("#00d186"), ui::ControlState::Highlighted);
    setTitleColor(colorOf("#00d186"), ui::ControlState::Selected);
}

std::shared_ptr<BCTabItem> BCTabItem::create(ui::ImagePtr iconImage, ui::ImagePtr selectedImage,
    const std::string& labelName, std::weak_ptr<BCNavigationController> tabViewController)
{
    return std::make_shared<BCTabItem>(
        std::move(iconImage), std::move(selectedImage), labelName, std::move(tabViewController));
}

void BCTabItem::setBadge(const std::string& text)
{
    if (badge_)
        badge_->removeFromSuperview();
    // An empty or "0" text also makes a badge, one of zero width, so badge_ is non-null after any
    // call.
    badge_ = std::make_shared<BCTabBarBadge>(text);
    addSubview(badge_);
    bringBubbleToRightTop(*badge_);
}

void BCTabItem::bringBubbleToRightTop(BCTabBarBadge& badge)
{
    // With a button 80 wide and an icon 24 wide, x is 40 + 12 - 5 = 47, so the badge overlaps the
    // icon's right edge by 5. Without an icon the badge starts 5 left of the middle.
    ui::ImagePtr icon = image(ui::ControlState::Normal);
    double iconWidth = icon ? icon->size().width : 0;
    ui::Rect f = badge.frame();
    f.origin = { bounds().width() / 2 + iconWidth / 2 - 5, 2 };
    badge.setFrame(f);
}

void BCTabItem::layoutSubviews()
{
    ui::Button::layoutSubviews();
    const ui::Rect b = bounds();
    if (hasTitle_) {
        // The icon in the upper part, centred; the title below it.
        ui::ImagePtr icon = currentImage();
        ui::Size iconSize = icon ? icon->size() : ui::Size {};
        // For a button of 80 by 50 and an icon of 24 by 24, side is 28 and below is 13, which puts
        // the icon at y 6.5 and its lower edge at 30.5.
        double side = std::floor((b.width() - iconSize.width) / 2);
        double below = std::floor((b.height() - iconSize.height) / 2);
        setInsetsIfChanged({ 0, side, below, side }, imageEdgeInsets(), [this](auto& e) { setImageEdgeInsets(e); });
        ui::Rect iconRect { side, (b.height() - below - iconSize.height) / 2, iconSize.width, iconSize.height };
        imageView().setFrame(iconRect);

        ui::Label& label = titleLabel();
        // Continuing those numbers, top is 34 and bottom 2.5, which leaves 13.5 for the title; a
        // text 12 high is centred there at y 34.75.
        double top = std::floor(iconRect.maxY() + 4);
        double bottom = iconRect.y() - 4;
        setInsetsIfChanged({ top, std::floor(-iconSize.width), bottom, 0 }, titleEdgeInsets(),
            [this](auto& e) { setTitleEdgeInsets(e); });
        ui::Size text = label.sizeThatFits({ b.width(), b.height() });
        // A title wider than the button is cut to the button's width, so x never goes below zero.
        double width = std::min(text.width, b.width());
        double areaHeight = b.height() - top - bottom;
        label.setFrame({ (b.width() - width) / 2, top + (areaHeight - text.height) / 2, width, text.height });
    } else {
        // Without a title the base layout stands, and zero insets leave it unshifted.
        setInsetsIfChanged({}, imageEdgeInsets(), [this](auto& e) { setImageEdgeInsets(e); });
        setInsetsIfChanged({}, titleEdgeInsets(), [this](auto& e) { setTitleEdgeInsets(e); });
    }
    if (!badge_)
        return;
    // A button that has no width yet has no place for a badge; a later layout with a real width
    // shows it again.
    if (b.width() < 1) {
        badge_->setHidden(true);
        return;
    }
    badge_->setHidden(false);
    bringSubviewToFront(badge_.get());
    bringBubbleToRightTop(*badge_);
}
