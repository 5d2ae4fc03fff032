#pragma once

#include "platform/ui/ImageView.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// The small red marker on a tab button. An empty or "0" value shows nothing;
// a value longer than two characters shows "N".
class BCTabBarBadge : public ui::ImageView {
public:
    static constexpr double kBadgeSize = 10;

    explicit BCTabBarBadge(const std::string& badgeValue = "");
    std::string className() const override { return "BCTabBarBadge"; }

    const std::string& badgeValue() const { return badgeValue_; }
    void setBadgeValue(const std::string& value);
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    double widerWidth_ = kBadgeSize;
    double thinnerWidth_ = kBadgeSize;
    double height_ = kBadgeSize;
    std::string badgeValue_;
    std::shared_ptr<ui::Label> label_;
};
