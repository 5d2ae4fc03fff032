#pragma once

#include "BCTabBarDelegate.h"

#include "platform/ui/TabBarController.h"

#include <memory>
#include <string>
#include <vector>

class BCTabBar;
class BCTabBarControllerView;
class BCTabItemInfo;

// The kit's tab bar controller: one navigation stack per tab above a bar of
// tab buttons, a centre button without a page, small badges on the buttons
// and a bar that moves out of sight while a pushed page shows. Switching tabs
// swaps only the visible stack, so every tab keeps its pages.
//
// Tapping a tab only calls `didSelectTabAtIndex`, which does nothing here:
// subclasses decide whether the tap selects the tab.
class BCTabBarController : public ui::TabBarController, public BCTabBarDelegate {
public:
    static constexpr double kTabBarHeight = 50;
    static constexpr double kHideAnimationDuration = 0.5;

    BCTabBarController();
    ~BCTabBarController() override;
    std::string className() const override { return "BCTabBarController"; }

    const std::vector<std::shared_ptr<BCTabItemInfo>>& tabItems() const { return tabItems_; }
    // Keeps a new list and rebuilds the bar's tabs, then selects index 0. The
    // items' stacks become children of this controller and belong to it.
    void setTabItems(std::vector<std::shared_ptr<BCTabItemInfo>> items);

    const std::shared_ptr<BCTabItemInfo>& selectedTabItemInfo() const { return selectedTabItemInfo_; }
    // Shows the item's stack; an item without one (the centre button) and the
    // item already selected are ignored.
    void setSelectedTabItemInfo(const std::shared_ptr<BCTabItemInfo>& item);
    // The selected item's index; 0 when none is selected.
    unsigned selectedIndex() const;
    // Selects the item at `index`; an index past the items changes nothing.
    void setSelectedIndex(unsigned index);
    // The page the selected tab shows, the top of its stack: what the bar's
    // own buttons open from. Null with no tab selected.
    std::shared_ptr<ui::ViewController> selectedPage() const;

    // Moves the bar below the bottom edge (the content takes the whole view)
    // or back (the content ends above the bar).
    void setTabBarHidden(bool hidden, bool animated) override;
    // Sets the badge of the tab at `index` ("" or "0" shows none); an index
    // past the items is ignored.
    void setBadgeNumber(const std::string& text, unsigned index);

    // What a tap on a tab does; nothing here.
    void didSelectTabAtIndex(BCTabBar& tabBar, unsigned index) override;

    std::shared_ptr<BCTabBar> tabBar() const { return tabBar_; }
    std::shared_ptr<BCTabBarControllerView> tabBarView() const { return tabBarView_; }

    std::optional<ui::StatusBarStyle> preferredStatusBarStyle() const override;
    bool prefersStatusBarHidden() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    std::vector<ui::ViewController*> childrenForAppearance() const override;
    // Builds one tab button per item and selects the tab of the selected item.
    void loadTabs();

private:
    void claimStacks();
    std::shared_ptr<ui::ViewController> selectedStack() const;

    std::vector<std::shared_ptr<BCTabItemInfo>> tabItems_;
    std::shared_ptr<BCTabItemInfo> selectedTabItemInfo_;
    std::shared_ptr<BCTabBar> tabBar_;
    std::shared_ptr<BCTabBarControllerView> tabBarView_;
    // Badge texts per tab, kept so that badges set before the bar exists show once it does.
    std::vector<std::string> badges_;
};
