#pragma once

#include "ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Button;

// A container of pages with a bar of tabs at the bottom (50 points): one
// page shows at a time and only it hears appearance calls. The kit's own
// tab bar controller derives from it and draws its own bar.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;
    std::string className() const override { return "TabBarController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return pages_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    int selectedIndex() const { return selected_; }
    // Shows the page at `index` (out of range: nothing).
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;

    // The bar; subclasses may fill it with their own views.
    View& tabBar();
    bool isTabBarHidden() const { return tabBarHidden_; }
    virtual void setTabBarHidden(bool hidden, bool animated = false);
    // Runs after a tap on a tab selected it.
    void setSelectionHandler(std::function<void(int)> handler) { onSelect_ = std::move(handler); }

    std::optional<StatusBarStyle> preferredStatusBarStyle() const override;
    bool prefersStatusBarHidden() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    std::vector<ViewController*> childrenForAppearance() const override;
    // Fills the bar with one button per page title; override to draw another bar.
    virtual void rebuildTabBar();
    // Swaps the shown page with `swap`; while on screen the two pages hear
    // their disappear and appear calls around it.
    void switchShownPage(ViewController* from, ViewController& to, const std::function<void()>& swap);

private:
    void installSelected();
    Rect pageFrame() const;

    std::vector<std::shared_ptr<ViewController>> pages_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<View> tabBar_;
    int selected_ = -1;
    bool tabBarHidden_ = false;
    std::function<void(int)> onSelect_;
};

} // namespace ui
