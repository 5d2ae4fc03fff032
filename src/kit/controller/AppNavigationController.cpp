#include "AppNavigationController.h"

#include "kit/category/UIColor+ORV.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"

AppNavigationController::AppNavigationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root))
{
    auto& bar = navigationBar();
    bar.setBarStyle(ui::BarStyle::Black);
    bar.setBarTintColor(UIColorORV::fromString(std::string("#00d186")));
    bar.setTranslucent(false);
    setNeedsStatusBarAppearanceUpdate();
}

AppNavigationController::~AppNavigationController() = default;

std::shared_ptr<AppNavigationController> AppNavigationController::create(std::shared_ptr<ui::ViewController> root)
{
    return std::make_shared<AppNavigationController>(std::move(root));
}

void AppNavigationController::becomeOwnDelegates()
{
    auto self = os::sharedSelf(this);
    setDelegate(self);
    interactivePopGestureRecognizer().setDelegate(self);
}

void AppNavigationController::viewDidLoad()
{
    ui::NavigationController::viewDidLoad();
    becomeOwnDelegates();
}

void AppNavigationController::pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated)
{
    becomeOwnDelegates();
    if (isPushing_)
        return;
    isPushing_ = true;
    pushingPage_ = controller;
    setInteractivePopEnabled(false);
    ui::NavigationController::pushViewController(std::move(controller), animated);
    // Off screen (or refused) the push settles at once and no page is
    // reported shown; waiting for that report would drop every later push.
    if (!isTransitioning())
        pushFinished();
}

void AppNavigationController::didShowViewController(ui::NavigationController&, ui::ViewController& shown, bool)
{
    // A transition settled by the push itself (a pop still animating) shows
    // another page; the push is over only when its own page shows.
    auto pushing = pushingPage_.lock();
    if (pushing && pushing.get() != &shown)
        return;
    pushFinished();
}

void AppNavigationController::pushFinished()
{
    setInteractivePopEnabled(true);
    isPushing_ = false;
    pushingPage_.reset();
}

bool AppNavigationController::gestureRecognizerShouldBegin(ui::GestureRecognizer&)
{
    if (!canPush_ || viewControllers().size() < 2)
        return false;
    if (auto top = topViewController(); top && top->isViewLoaded())
        top->viewIfLoaded()->endEditing(true);
    return true;
}
