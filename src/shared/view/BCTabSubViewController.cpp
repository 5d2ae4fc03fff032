#include "BCTabSubViewController.h"

#include "kit/controller/BCNavigationController.h"
#include "kit/controller/BCTabBar.h"
#include "kit/controller/BCTabBarController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace {

// The tab bar controller of the tab stack the page is in, if it is in one.
std::shared_ptr<BCTabBarController> owningTabBar(const ui::ViewController& page)
{
    auto* nav = dynamic_cast<BCNavigationController*>(page.navigationController());
    return nav ? nav->bcTabBarController() : nullptr;
}

} // namespace

void BCTabSubViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (auto tabs = owningTabBar(*this))
        tabs->setTabBarHidden(false, false);
}

double BCTabSubViewController::tabBarHeight() const
{
    if (auto tabs = owningTabBar(*this))
        return tabs->tabBar() ? tabs->tabBar()->frame().height() : BCTabBarController::kTabBarHeight;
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
