/*
 * Turns badge, sound and alert notifications on or off and reads their state through the
 * platform's shared service, keeping nothing itself.
 */
#include "ApplePushManager.h"

#include "platform/services/RemoteNotifications.h"

using services::RemoteNotifications;

void ApplePushManager::requestRemoteNotification()
{
    auto& system = RemoteNotifications::shared();
    system.registerUserNotificationSettings(
        RemoteNotifications::Badge | RemoteNotifications::Sound | RemoteNotifications::Alert);
    system.registerForRemoteNotifications();
}

bool ApplePushManager::hasRemoteNotification()
{
    // One type is enough: sound alone gives true.
    return RemoteNotifications::shared().enabledTypes() != RemoteNotifications::None;
}

void ApplePushManager::setRemoteNotificationEnabled(bool enabled)
{
    // The three types switch together; one cannot be set alone here.
    RemoteNotifications::shared().setEnabledTypes(enabled
            ? RemoteNotifications::Badge | RemoteNotifications::Sound | RemoteNotifications::Alert
            : RemoteNotifications::None);
}
