#pragma once

#include <memory>

// Registration for remote notifications with badge, sound and alert. The
// desktop grants the permission when asked; until then nothing is enabled.
class ApplePushManager {
public:
    static void requestRemoteNotification();
    // YES when the user's notification settings enable any type.
    static bool hasRemoteNotification();
    // The platform's answer to a permission change (tests and settings).
    static void setRemoteNotificationEnabled(bool enabled);

    bool enabled_ = false;
};
