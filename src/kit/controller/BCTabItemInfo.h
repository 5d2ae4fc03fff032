#pragma once

#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BCNavigationController;
class BCTabBarController;

namespace ui {
class ViewController;
}

// One tab of a BCTabBarController: its title, its two icons and the
// navigation stack holding its root page. The centre button has neither a
// title nor a stack.
class BCTabItemInfo {
public:
    // A page class used as a value: makes one page of that class.
    using ControllerClass = std::function<std::shared_ptr<ui::ViewController>()>;
    template <class T> static ControllerClass controllerClass()
    {
        return [] { return std::make_shared<T>(); };
    }

    // With a page class, makes one page of it and wraps it as the root of a
    // new BCNavigationController that belongs to `tabBarController`; without
    // one (the centre button) the item has no stack. Inside a tab bar
    // controller's constructor pass nullptr: `setTabItems` and loading the
    // view hand the stacks to the controller that holds them.
    static std::shared_ptr<BCTabItemInfo> createItemTitle(std::optional<std::string> title,
        const ControllerClass& controllerClass, ui::ImagePtr iconNormal, ui::ImagePtr iconSelected,
        const std::shared_ptr<BCTabBarController>& tabBarController);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const ui::ImagePtr& iconNormal() const { return iconNormal_; }
    void setIconNormal(ui::ImagePtr image) { iconNormal_ = std::move(image); }
    const ui::ImagePtr& iconSelected() const { return iconSelected_; }
    void setIconSelected(ui::ImagePtr image) { iconSelected_ = std::move(image); }
    const std::shared_ptr<BCNavigationController>& navController() const { return navController_; }
    void setNavController(std::shared_ptr<BCNavigationController> controller)
    {
        navController_ = std::move(controller);
    }

private:
    std::optional<std::string> title_;
    ui::ImagePtr iconNormal_;
    ui::ImagePtr iconSelected_;
    std::shared_ptr<BCNavigationController> navController_;
};
