#pragma once

#include "AppNavigationController.h"

#include <memory>

class BCTabBarController;

// The navigation stack of one tab: it hides its tab bar before a page is
// pushed from the first two levels; the tab's root page shows it again.
class BCNavigationController : public AppNavigationController {
public:
    explicit BCNavigationController(std::shared_ptr<ui::ViewController> root = nullptr);
    static std::shared_ptr<BCNavigationController> create(std::shared_ptr<ui::ViewController> root);
    std::string className() const override { return "BCNavigationController"; }

    std::shared_ptr<BCTabBarController> bcTabBarController() const { return bcTabBarController_.lock(); }
    void setBcTabBarController(std::weak_ptr<BCTabBarController> controller)
    {
        bcTabBarController_ = std::move(controller);
    }

    void pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated) override;

private:
    std::weak_ptr<BCTabBarController> bcTabBarController_;
};
