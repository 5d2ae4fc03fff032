#include "BCTabSubViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace {

// The tab bar controller that holds the page's navigation controller as one of its tabs.
ui::TabBarController* owningTabBar(const ui::ViewController& page)
{
    auto* nav = page.navigationController();
    return nav ? nav->tabBarController() : nullptr;
}

} // namespace

void BCTabSubViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (auto* tabs = owningTabBar(*this))
        tabs->setTabBarHidden(false, false);
}

double BCTabSubViewController::tabBarHeight() const
{
    if (auto* tabs = owningTabBar(*this))
        return tabs->tabBar().frame().size.height;
    return kDefaultTabBarHeight;
}

void BCTabSubViewController::loadView()
{
    BaseViewController::loadView();
    const double height
        = ui::Screen::kHeight - ui::Screen::kStatusBarHeight - ui::Screen::kNavigationBarHeight - tabBarHeight();
    auto frame = view()->frame();
    frame.size.height = height;
    view()->setFrame(frame);
}

void BCTabSubViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem().setLeftBarButtonItem(nullptr);
}
