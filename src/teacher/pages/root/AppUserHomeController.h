#pragma once

#include "kit/controller/BCTabBarController.h"
#include "platform/os/NotificationCenter.h"

#include <memory>
#include <vector>

// The tab bar of users who belong to a school: home grid, campus dynamics,
// messages and the personal page. The messages tab carries a badge from a
// pushed message until the messages tab is used.
class AppUserHomeController : public BCTabBarController {
public:
    static constexpr unsigned kMessageTabIndex = 2;

    // A new bar with its four tabs, the first selected.
    static std::shared_ptr<AppUserHomeController> create();
    std::string className() const override { return "AppUserHomeController"; }

    void bindMessageNotify();
    void showMessageBadge();
    void hideMessageBadge();

    void didSelectTabAtIndex(BCTabBar& tabBar, unsigned index) override;
    std::optional<ui::StatusBarStyle> preferredStatusBarStyle() const override;

protected:
    void viewDidLoad() override;

private:
    void init();

    std::vector<os::NotificationCenter::Token> observers_;
};
