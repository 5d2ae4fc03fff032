/*
 * Builds one tab's item and, given a page class, makes the root page at once and wraps it in its
 * own navigation stack.
 */
#include "BCTabItemInfo.h"

#include "kit/controller/BCNavigationController.h"

std::shared_ptr<BCTabItemInfo> BCTabItemInfo::createItemTitle(std::optional<std::string> title,
    const ControllerClass& controllerClass, ui::ImagePtr iconNormal, ui::ImagePtr iconSelected,
    const std::shared_ptr<BCTabBarController>& tabBarController)
{
    auto item = std::make_shared<BCTabItemInfo>();
    item->title_ = std::move(title);
    item->iconNormal_ = std::move(iconNormal);
    item->iconSelected_ = std::move(iconSelected);
    if (controllerClass) {
        // A class that returns null leaves the item without a stack, and the tab bar controller
        // then refuses to select it.
        if (auto page = controllerClass()) {
            item->navController_ = BCNavigationController::create(std::move(page));
            item->navController_->setBcTabBarController(tabBarController);
        }
    }
    return item;
}
