#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Keyboard.h"

// The keyboard's show and hide events, as the platform posts them.
inline constexpr const char* kKeyboardWillShowNotification = ui::Keyboard::kWillShowNotification;
inline constexpr const char* kKeyboardWillHideNotification = ui::Keyboard::kWillHideNotification;
inline constexpr const char* kKeyboardDidShowNotification = ui::Keyboard::kDidShowNotification;
inline constexpr const char* kKeyboardDidHideNotification = ui::Keyboard::kDidHideNotification;

// Pages and views that follow the keyboard derive from this, override the
// two handlers and call registerForKeyboardNotifications(). The subscription
// ends with removeKeyboardNotifications() or with the object.
class KeyboardNotificationsDelegate {
public:
    virtual ~KeyboardNotificationsDelegate() = default;

    virtual void keyboardWillShow(const os::Notification&) { }
    virtual void keyboardWillHidden(const os::Notification&) { }

    void registerForKeyboardNotifications();
    void removeKeyboardNotifications();

private:
    os::NotificationCenter::Token willShow_;
    os::NotificationCenter::Token willHide_;
};
