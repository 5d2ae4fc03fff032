#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

#include <memory>

// The application's navigation controller: the green opaque bar, portrait
// only, a swipe-back gesture that a page can switch off, and a push that is
// dropped while the previous push has not yet shown its page.
class AppNavigationController : public ui::NavigationController,
                                public ui::NavigationControllerDelegate,
                                public ui::GestureRecognizerDelegate {
public:
    // The interface orientation mask for portrait.
    static constexpr unsigned kPortraitOrientationMask = 2;

    explicit AppNavigationController(std::shared_ptr<ui::ViewController> root = nullptr);
    ~AppNavigationController() override;
    static std::shared_ptr<AppNavigationController> create(std::shared_ptr<ui::ViewController> root);
    std::string className() const override { return "AppNavigationController"; }

    // Whether the swipe-back gesture may start (pages that must not be left
    // by swiping switch it off while they show).
    bool canPush() const { return canPush_; }
    void setCanPush(bool canPush) { canPush_ = canPush; }
    // A push has started and its page is not shown yet.
    bool isPushing() const { return isPushing_; }

    void pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated) override;

    // Navigation delegate: the pushed page is on screen.
    void didShowViewController(ui::NavigationController&, ui::ViewController&, bool animated) override;
    // Swipe-back gesture delegate.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    bool shouldAutorotate() const { return false; }
    unsigned supportedInterfaceOrientations() const { return kPortraitOrientationMask; }
    bool shouldAutorotateToInterfaceOrientation(unsigned) const { return false; }

protected:
    void viewDidLoad() override;

private:
    void becomeOwnDelegates();
    void pushFinished();

    bool canPush_ = true;
    bool isPushing_ = false;
    std::weak_ptr<ui::ViewController> pushingPage_;
};
