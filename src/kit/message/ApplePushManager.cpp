#include "ApplePushManager.h"

#include "platform/os/Environment.h"

void ApplePushManager::requestRemoteNotification() { setRemoteNotificationEnabled(true); }

bool ApplePushManager::hasRemoteNotification() { return os::Environment::current().singleton<ApplePushManager>()->enabled_; }

void ApplePushManager::setRemoteNotificationEnabled(bool enabled)
{
    os::Environment::current().singleton<ApplePushManager>()->enabled_ = enabled;
}
