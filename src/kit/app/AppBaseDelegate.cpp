#include "AppBaseDelegate.h"

#include "platform/os/Environment.h"
#include "platform/os/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

// The process-wide owning reference to the shared delegate.
struct SharedDelegate {
    std::shared_ptr<AppBaseDelegate> delegate;
};

} // namespace

AppBaseDelegate::~AppBaseDelegate()
{
    networkNotifierRemove();
    window_.reset();
}

std::shared_ptr<AppBaseDelegate> AppBaseDelegate::sharedDelegate()
{
    if (!os::Environment::exists())
        return nullptr;
    auto holder = os::Environment::current().existingSingleton<SharedDelegate>();
    return holder ? holder->delegate : nullptr;
}

void AppBaseDelegate::setSharedDelegate(std::shared_ptr<AppBaseDelegate> delegate)
{
    auto holder = os::Environment::current().singleton<SharedDelegate>();
    auto previous = std::move(holder->delegate);
    holder->delegate = std::move(delegate);
    previous.reset(); // released after the new one is in place
}

std::shared_ptr<ui::Window> AppBaseDelegate::getWindow()
{
    if (auto delegate = sharedDelegate(); delegate && delegate->window())
        return delegate->window();
    for (const auto& window : ui::Application::shared().windows())
        if (window->windowLevel() == ui::Window::kLevelNormal)
            return window;
    return ui::Application::shared().keyWindow();
}

void AppBaseDelegate::networkNotifierActive()
{
    networkNotifierRemove();
    // The platform posts the change notifications; the kit only keeps the
    // watcher alive while it is wanted.
    networkNotifier_ = os::Environment::current().notificationCenter().addObserver(
        os::Reachability::kReachabilityChangedNotification, nullptr, [](const os::Notification&) {});
}

void AppBaseDelegate::networkNotifierRemove()
{
    networkNotifier_.reset();
}
