#pragma once

#include "Application.h"
#include "NavigationItem.h"
#include "Responder.h"

#include "platform/os/WeakSelf.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class NavigationController;
class TabBarController;
class Transition;
class View;
class Window;

// A page: owns a view made on first use, hears when it appears and
// disappears, carries the title and items the navigation bar shows, holds
// child pages and presents pages over itself. Held by `std::shared_ptr`;
// parents and presenters own their children and presented pages.
//
// Appearance follows the phone: `viewWillAppear` then `viewDidAppear` once
// per appearance, `viewWillDisappear` then `viewDidDisappear` once per
// disappearance, whatever overlapping transitions ask. Children whose views
// are inside this page's view hear them too (containers choose otherwise).
class ViewController : public Responder {
public:
    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    std::shared_ptr<ViewController> sharedController() { return os::sharedSelf(this); }
    // The class name shown in dumps and messages.
    virtual std::string className() const { return "ViewController"; }

    // --- The view
    // Loads the view on first use (`loadView`, then `viewDidLoad`).
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
    void setView(std::shared_ptr<View> view);

    // --- Appearance (to override; call the base)
    virtual void viewWillAppear(bool animated) { }
    virtual void viewDidAppear(bool animated) { }
    virtual void viewWillDisappear(bool animated) { }
    virtual void viewDidDisappear(bool animated) { }
    // Drives the four calls above, skipping those that would repeat.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };
    AppearanceState appearanceState() const { return appearance_; }
    // True from `viewWillAppear` until `viewWillDisappear`.
    bool isVisible() const
    {
        return appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing;
    }

    // --- Title and navigation
    const std::string& title() const { return navigationItem_.title(); }
    void setTitle(std::string title) { navigationItem_.setTitle(std::move(title)); }
    NavigationItem& navigationItem() { return navigationItem_; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBar_ = hides; }
    // The nearest navigation controller or tab container above this page.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // --- Children
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Adds a child; the caller adds its view where it belongs and calls `didMoveToParentViewController`.
    void addChildViewController(std::shared_ptr<ViewController> child);
    // Removes this page from its parent (after `willMoveToParentViewController(nullptr)`).
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) { }
    virtual void didMoveToParentViewController(ViewController* parent) { }
    // Whether appearance calls reach the children by themselves.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    // --- Presentation
    // Over full screen leaves the presenting page on screen underneath: it
    // hears no disappear or appear calls (alerts and sheets).
    enum class ModalPresentationStyle { FullScreen, OverFullScreen };
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
    // Shows `controller` full screen over this page's window. The completion
    // runs once it is on screen (after the animation). Nothing happens while
    // this page (or its container) already presents a page.
    void presentViewController(
        std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this page presented (and what that presented in turn);
    // on a presented page without a presented page of its own, dismisses
    // itself. A page that is no longer presented does nothing (the completion
    // does not run either).
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // --- Status bar
    // Nothing means "not answered" (the default style applies).
    virtual std::optional<StatusBarStyle> preferredStatusBarStyle() const { return std::nullopt; }
    virtual bool prefersStatusBarHidden() const { return false; }
    // The child that decides the status bar in this page's place (none by default).
    virtual ViewController* childViewControllerForStatusBarStyle() const { return nullptr; }
    void setNeedsStatusBarAppearanceUpdate();

    // The window this page's view is in (nullptr when none).
    Window* window() const;
    // The root page that contains this one (itself when it has no parent).
    ViewController* rootParent();

    Responder* nextResponder() const override;

protected:
    // Makes the view; the default is a white view of the screen's size.
    virtual void loadView();
    virtual void viewDidLoad() { }
    // The children that hear this page's appearance calls; by default those
    // whose views are inside this page's view.
    virtual std::vector<ViewController*> childrenForAppearance() const;

private:
    std::shared_ptr<View> view_;
    NavigationItem navigationItem_;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
    bool hidesBottomBar_ = false;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool appearanceAnimated_ = false;
    std::vector<std::weak_ptr<ViewController>> forwarded_;

    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;

    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    // The presentation or dismissal this page runs, while it animates.
    std::unique_ptr<Transition> transition_;
};

} // namespace ui
