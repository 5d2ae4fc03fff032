/*
 * Pushes pages onto one tab's stack, moving the tab bar out of sight first while the stack is
 * still shallow.
 */
#include "BCNavigationController.h"

#include "kit/controller/BCTabBarController.h"

BCNavigationController::BCNavigationController(std::shared_ptr<ui::ViewController> root)
    : AppNavigationController(std::move(root))
{
}

std::shared_ptr<BCNavigationController> BCNavigationController::create(std::shared_ptr<ui::ViewController> root)
{
    return std::make_shared<BCNavigationController>(std::move(root));
}

void BCNavigationController::pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated)
{
    // Deeper stacks already have the bar out of sight.
    if (viewControllers().size() < 3) {
        // The tab bar controller is held weakly; with none set or left alive, the page is still
        // pushed.
        if (auto tabs = bcTabBarController())
            tabs->setTabBarHidden(true, false);
    }
    AppNavigationController::pushViewController(std::move(controller), animated);
}
