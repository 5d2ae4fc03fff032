#pragma once

#include "kit/app/AppClosableController.h"
#include "kit/app/AppControllers.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/category/KeyboardNotificationsDelegate.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class BarButtonItem;
}

// The base of every page. A page records itself with `AppControllers` when it
// is made and each time it is about to appear, so what arrives with no page
// to start from (a push) finds the page the user sees; a page's own taps
// open from the page itself. It gets a back button, an optional right bar
// button, a view sized under the bars, page-view reports to analytics, and
// hooks for login changes, named notifications and the keyboard.
//
// Pages are made with `create<T>()` (or an opener built on it), which runs
// `init` once the page is owned by a shared pointer. A page that overrides
// `init`, `loadView`, `viewWillAppear` or `viewWillDisappear` calls the base's
// first unless it means to replace it.
class BaseViewController : public ui::ViewController,
                           public KeyboardNotificationsDelegate,
                           public AppClosableController {
public:
    using NotifyHandler = std::function<void(const os::Notification&)>;

    BaseViewController();
    ~BaseViewController() override;

    // A new page of class T, initialised (and so recorded as the most recent page).
    template <class T, class... Args> static std::shared_ptr<T> create(Args&&... args)
    {
        auto page = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<BaseViewController&>(*page).init();
        return page;
    }

    // A page class used as a value: makes initialised pages of class T.
    template <class T> static std::function<std::shared_ptr<ui::ViewController>()> pageClass()
    {
        return [] { return create<T>(); };
    }

    // Pushes a new page of class T from `from`, with its navigation bar; answers the page.
    template <class T>
    static std::shared_ptr<T> showBaseViewControllerWithNavBar(const std::shared_ptr<ui::ViewController>& from)
    {
        auto page = create<T>();
        page->setShowNavBar(true);
        page->showBaseViewController(from);
        return page;
    }
    // Pushes a new page of class T from `from`; answers the page.
    template <class T> static std::shared_ptr<T> showBaseViewController(const std::shared_ptr<ui::ViewController>& from)
    {
        auto page = create<T>();
        page->showBaseViewController(from);
        return page;
    }
    // A page class used as a value (`ui::Class<BaseViewController>`, the home
    // grid's modules): `showWithNavBar` opens a page of the class from the
    // page given, with its navigation bar. A class that opens otherwise (a
    // scanner checks the camera first) declares its own `showClassWithNavBar<U>`.
    struct ClassHooks {
        std::function<void(const std::shared_ptr<ui::ViewController>& from)> showWithNavBar;
    };
    template <class U> static ClassHooks hooksFor()
    {
        return { [](const std::shared_ptr<ui::ViewController>& from) { U::template showClassWithNavBar<U>(from); } };
    }
    template <class U> static void showClassWithNavBar(const std::shared_ptr<ui::ViewController>& from)
    {
        showBaseViewControllerWithNavBar<U>(from);
    }
    // Ends editing in `from`'s view and pushes this page, with the tab bar
    // hidden, onto `from`'s navigation controller; nothing without one.
    void showBaseViewController(const std::shared_ptr<ui::ViewController>& from, bool animated = true);

    // The page's class name, as the registry and analytics record it.
    std::string className() const override;

    // --- Closing
    // The back button and the kit's close land here; pages that confirm or
    // clean up first override it and call the base.
    void closeViewController(bool animated = true) override;
    // Dismisses the presentation when this is the only page of its stack,
    // else pops back to `popToController`, or one page.
    void doClose(bool animated);
    // Closes back to the oldest live page of class T (one page when none lives).
    template <class T> void goBackto(bool animated = true)
    {
        popToController_ = AppControllers::getViewController<T>();
        doClose(animated);
    }

    // --- Bar buttons
    // A picture button on the right (40 x 19.5 in a 40 x 30 holder) sending `onRightBar`.
    void showRightBar(ui::ImagePtr image);
    // A 40 x 30 title button on the right sending `onRightBar`.
    void showRightBar(const std::string& title, double fontSize);
    virtual void onRightBar() { }
    virtual std::shared_ptr<ui::BarButtonItem> buildBackButton();

    // --- Notifications
    // Runs on every "UserStatusChangedNotify" while the page lives.
    virtual void onUserStatusChanged() { }
    // Observes each named notification, from any sender, with `handler`, while the page lives.
    void responseNotify(const std::vector<std::string>& names, NotifyHandler handler);

    // --- Keyboard (after `registerForKeyboardNotifications`)
    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHidden(const os::Notification& notification) override;
    // Runs inside the keyboard's animation with its height.
    virtual void onKeyboardWillShow(double keyboardHeight) { }
    virtual void onKeyboardWillHidden() { }

    // --- Appearance
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<ui::StatusBarStyle> preferredStatusBarStyle() const override;

    std::shared_ptr<ui::ViewController> popToController() const { return popToController_.lock(); }
    void setPopToController(const std::shared_ptr<ui::ViewController>& page) { popToController_ = page; }
    bool showNavBar() const { return showNavBar_; }
    void setShowNavBar(bool show) { showNavBar_ = show; }

protected:
    // Records the page, observes the login state and sets the back button.
    // Subclasses observe their own notifications here too.
    virtual void init();
    // A "#ECECEC" view as wide as the screen and as high as what the status
    // and navigation bars leave (the bar counts when `showNavBar` is set).
    void loadView() override;

    // Observes one notification for the page's lifetime.
    void observe(const std::string& name, NotifyHandler handler, const void* sender = nullptr);

private:
    bool showNavBar_ = false;
    std::weak_ptr<ui::ViewController> popToController_;
    std::vector<os::NotificationCenter::Token> observers_;
};
