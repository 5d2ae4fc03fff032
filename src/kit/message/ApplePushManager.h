#pragma once

#include <memory>

// Registration for remote notifications with badge, sound and alert, and
// whether the user allows any of them (the activation report sends it as
// "isPushOpened"). The system's answer and the device token come from the
// platform's remote-notification service.
class ApplePushManager {
public:
    // Registers the badge, sound and alert settings, then asks for the device token.
    static void requestRemoteNotification();
    // YES when the user's notification settings enable any type.
    static bool hasRemoteNotification();
    // The platform's answer to a permission change (tests and settings).
    static void setRemoteNotificationEnabled(bool enabled);
};
