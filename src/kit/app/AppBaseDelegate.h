#pragma once

#include "platform/os/NotificationCenter.h"

#include <memory>

namespace ui {
class Window;
}

// The base of the application delegate: the last one made is the shared
// delegate of the process; it owns the application window and answers
// which window overlays use.
class AppBaseDelegate : public std::enable_shared_from_this<AppBaseDelegate> {
public:
    virtual ~AppBaseDelegate();

    // Makes a delegate of class T and makes it the shared delegate
    // (replacing and releasing an earlier one).
    template <class T, class... Args> static std::shared_ptr<T> create(Args&&... args)
    {
        auto delegate = std::make_shared<T>(std::forward<Args>(args)...);
        setSharedDelegate(delegate);
        return delegate;
    }
    static std::shared_ptr<AppBaseDelegate> sharedDelegate();
    static void setSharedDelegate(std::shared_ptr<AppBaseDelegate> delegate);

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }

    // The shared delegate's window; else the first window of normal level; else the key window.
    static std::shared_ptr<ui::Window> getWindow();

    // Starts (or restarts) watching the internet connection; drops it again.
    void networkNotifierActive();
    void networkNotifierRemove();
    bool isNetworkNotifierActive() const { return networkNotifier_.isActive(); }

protected:
    AppBaseDelegate() = default;

private:
    std::shared_ptr<ui::Window> window_;
    os::NotificationCenter::Token networkNotifier_;
};
