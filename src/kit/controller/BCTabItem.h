#pragma once

#include "platform/ui/Button.h"

#include <memory>
#include <string>

class BCNavigationController;
class BCTabBarBadge;

// One button of the tab bar: the icon with the title below it, and at most
// one badge at the icon's right top.
class BCTabItem : public ui::Button {
public:
    static constexpr double kTitleFontSize = 10;

    BCTabItem(ui::ImagePtr iconImage, ui::ImagePtr selectedImage, const std::string& labelName,
        std::weak_ptr<BCNavigationController> tabViewController);
    static std::shared_ptr<BCTabItem> create(ui::ImagePtr iconImage, ui::ImagePtr selectedImage,
        const std::string& labelName, std::weak_ptr<BCNavigationController> tabViewController);
    std::string className() const override { return "BCTabItem"; }

    // The tab's stack; none for the centre button.
    std::shared_ptr<BCNavigationController> tabViewController() const { return tabViewController_.lock(); }
    const std::shared_ptr<BCTabBarBadge>& badge() const { return badge_; }
    // Replaces the badge by a new one showing `text`.
    void setBadge(const std::string& text);
    // Puts the badge at the icon's right top.
    void bringBubbleToRightTop(BCTabBarBadge& badge);

    void layoutSubviews() override;

private:
    std::weak_ptr<BCNavigationController> tabViewController_;
    std::shared_ptr<BCTabBarBadge> badge_;
    bool hasTitle_ = false;
};
