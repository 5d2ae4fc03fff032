#pragma once

#include "Transition.h"
#include "ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class NavigationBar;
class NavigationController;

// Optional hooks around each change of the top page.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool animated) { }
    virtual void didShowViewController(NavigationController&, ViewController&, bool animated) { }
};

// A stack of pages under a navigation bar. The stack (its children) changes
// at once; the views move when the animation ends. A change made while
// another runs settles that one first, so every page lands and hears its
// appearance calls once.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root = nullptr);
    std::string className() const override { return "NavigationController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    std::shared_ptr<ViewController> topViewController() const;
    // The top page, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    virtual void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Pops the top page unless it is the root; returns it.
    std::shared_ptr<ViewController> popViewController(bool animated);
    // Pops the pages above `controller`; empty when it is not in the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    bool isTransitioning() const { return transition_.isPending(); }

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }

    // The swipe from the left edge that pops the top page.
    GestureRecognizer& interactivePopGestureRecognizer();
    bool isInteractivePopEnabled() const;
    void setInteractivePopEnabled(bool enabled);

    // The top page's answer, else the rule set by `setStatusBarStyleRule`, else nothing.
    std::optional<StatusBarStyle> preferredStatusBarStyle() const override;
    bool prefersStatusBarHidden() const override;
    // Lets the kit decide every navigation stack's status-bar style.
    using StatusBarStyleRule = std::function<std::optional<StatusBarStyle>(const NavigationController&)>;
    static void setStatusBarStyleRule(StatusBarStyleRule rule);

    // Where the top page's view goes: under a translucent bar the whole
    // view, under an opaque one what lies below the bar.
    Rect contentFrame() const;
    void viewWillAppear(bool animated) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    std::vector<ViewController*> childrenForAppearance() const override;

private:
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool animated,
        std::vector<std::shared_ptr<ViewController>> leaving);
    void installTop();
    void updateBar();
    void layoutBar();

    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<GestureRecognizer> popGesture_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::vector<std::shared_ptr<ViewController>> stack_;
    bool barHidden_ = false;
    Transition transition_;
};

} // namespace ui
