#include "KeyboardNotificationsDelegate.h"

#include "platform/os/Environment.h"

void KeyboardNotificationsDelegate::registerForKeyboardNotifications()
{
    auto& centre = os::Environment::current().notificationCenter();
    willShow_ = centre.addObserver(
        kKeyboardWillShowNotification, nullptr, [this](const os::Notification& n) { keyboardWillShow(n); });
    willHide_ = centre.addObserver(
        kKeyboardWillHideNotification, nullptr, [this](const os::Notification& n) { keyboardWillHidden(n); });
}

void KeyboardNotificationsDelegate::removeKeyboardNotifications()
{
    willShow_.reset();
    willHide_.reset();
}
