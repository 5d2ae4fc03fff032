#pragma once

class BCTabBar;

// Told when a tab button of the bar is tapped; the bar itself never changes
// its selection.
class BCTabBarDelegate {
public:
    virtual ~BCTabBarDelegate() = default;
    virtual void didSelectTabAtIndex(BCTabBar& tabBar, unsigned index) = 0;
};
