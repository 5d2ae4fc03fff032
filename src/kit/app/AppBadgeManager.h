#pragma once

#include "kit/data/model/DataItem.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Badge values by name, in memory: a count or "N" for a count above 99.
// Every change posts `AppBadgeManagerBadgeNotificationKey` with "badgeKey"
// and "badgeValue" (a DataItem user info). Badges do not outlive the run.
class AppBadgeManager {
public:
    static constexpr int AppBadgeManagerBadgeTooMuchValue = 99;
    static constexpr const char* AppBadgeManagerBadgeTooMuchString = "N";
    static constexpr const char* AppBadgeManagerBadgeNotificationKey = "AppBadgeManagerBadgeNotificationKey";

    AppBadgeManager();
    static std::shared_ptr<AppBadgeManager> sharedAppBadgeManager();
    // Does nothing: the instance lives as long as the environment.
    static void destroyAppBadgeManager() { }

    static void setBadge(const std::string& badge, const std::string& key);
    static void setIntegerBadge(int badge, const std::string& key);
    // nullopt, "1".."99" or "N".
    static std::optional<std::string> badgeForKey(const std::string& key);
    static int integerBadgeForKey(const std::string& key);
    static std::optional<std::string> badgeForKeys(const std::vector<std::string>& keys);
    static void removeBadgeForKey(const std::string& key);
    static void removeBadgeForKeys(const std::vector<std::string>& keys);
    static bool hasBadgeForKey(const std::string& key);
    static bool hasBadgeForKeys(const std::vector<std::string>& keys);
    static void postMessageForKey(const std::string& key);

    // The push-settings badge.
    static std::string getAppPushSettingBadgeKey() { return "AppPushSettingBadgeKey"; }
    static bool isAppPushSettingBadgeKey(const std::string& key) { return key == getAppPushSettingBadgeKey(); }
    static std::optional<std::string> getAppPushSettingBadge() { return badgeForKey(getAppPushSettingBadgeKey()); }
    static bool hasAppPushSettingBadge() { return hasBadgeForKey(getAppPushSettingBadgeKey()); }
    static int getAppPushSettingIntegerBadge() { return integerBadgeForKey(getAppPushSettingBadgeKey()); }
    static void setAppPushSettingBadge(const std::string& b) { setBadge(b, getAppPushSettingBadgeKey()); }
    static void setAppPushSettingIntegerBadge(int b) { setIntegerBadge(b, getAppPushSettingBadgeKey()); }
    static void setAppPushSettingFlagBadge() { setIntegerBadge(1, getAppPushSettingBadgeKey()); }
    static void removeAppPushSettingBadge() { removeBadgeForKey(getAppPushSettingBadgeKey()); }

    // The new-version badge.
    static std::string getAppNewVersionTipsBadgeKey() { return "AppNewVersionTipsBadgeKey"; }
    static bool isAppNewVersionTipsBadgeKey(const std::string& key) { return key == getAppNewVersionTipsBadgeKey(); }
    static std::optional<std::string> getAppNewVersionTipsBadge()
    {
        return badgeForKey(getAppNewVersionTipsBadgeKey());
    }
    static bool hasAppNewVersionTipsBadge() { return hasBadgeForKey(getAppNewVersionTipsBadgeKey()); }
    static int getAppNewVersionTipsIntegerBadge() { return integerBadgeForKey(getAppNewVersionTipsBadgeKey()); }
    static void setAppNewVersionTipsBadge(const std::string& b) { setBadge(b, getAppNewVersionTipsBadgeKey()); }
    static void setAppNewVersionTipsIntegerBadge(int b) { setIntegerBadge(b, getAppNewVersionTipsBadgeKey()); }
    static void setAppNewVersionTipsFlagBadge() { setIntegerBadge(1, getAppNewVersionTipsBadgeKey()); }
    static void removeAppNewVersionTipsBadge() { removeBadgeForKey(getAppNewVersionTipsBadgeKey()); }

    const DataItemPtr& badgeData() const { return badgeData_; }

private:
    std::optional<std::string> shownBadge(const std::string& key) const;

    mutable std::mutex mutex_;
    DataItemPtr badgeData_;
};
