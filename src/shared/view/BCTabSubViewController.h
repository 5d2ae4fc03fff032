#pragma once

#include "BaseViewController.h"

// The base of a tab's first page: no back button, a view that leaves room
// for the tab bar, and the tab bar shown again whenever the page appears.
class BCTabSubViewController : public BaseViewController {
public:
    // The tab bar the page sits over is this high; 51 outside a tab bar.
    static constexpr double kDefaultTabBarHeight = 51;

    void viewWillAppear(bool animated) override;
    // The height of the bar of the tab bar controller whose tab stack holds
    // the page, else 51.
    double tabBarHeight() const;

protected:
    void loadView() override;
    void viewDidLoad() override;
};
