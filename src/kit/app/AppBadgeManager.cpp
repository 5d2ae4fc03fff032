#include "AppBadgeManager.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"

#include <cstdlib>

namespace {

// Leading digits (with a sign) as an integer, 0 when there are none.
long long leadingInteger(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

} // namespace

AppBadgeManager::AppBadgeManager()
    : badgeData_(DataItem::create())
{
}

std::shared_ptr<AppBadgeManager> AppBadgeManager::sharedAppBadgeManager()
{
    return os::Environment::current().singleton<AppBadgeManager>();
}

std::optional<std::string> AppBadgeManager::shownBadge(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    std::string text = badgeData_->getString(key);
    if (text.empty())
        return std::nullopt;
    if (text == AppBadgeManagerBadgeTooMuchString)
        return text;
    long long n = leadingInteger(text);
    if (n > AppBadgeManagerBadgeTooMuchValue)
        return std::string(AppBadgeManagerBadgeTooMuchString);
    if (n >= 1)
        return std::to_string(n);
    return std::nullopt;
}

void AppBadgeManager::setBadge(const std::string& badge, const std::string& key)
{
    if (badge.empty() || key.empty())
        return;
    auto self = sharedAppBadgeManager();
    {
        std::lock_guard lock(self->mutex_);
        self->badgeData_->setString(badge, key);
    }
    postMessageForKey(key);
}

void AppBadgeManager::setIntegerBadge(int badge, const std::string& key)
{
    setBadge(std::to_string(badge), key);
}

std::optional<std::string> AppBadgeManager::badgeForKey(const std::string& key)
{
    if (key.empty())
        return std::nullopt;
    return sharedAppBadgeManager()->shownBadge(key);
}

int AppBadgeManager::integerBadgeForKey(const std::string& key)
{
    if (key.empty())
        return 0;
    auto self = sharedAppBadgeManager();
    std::lock_guard lock(self->mutex_);
    std::string text = self->badgeData_->getString(key);
    if (text.empty())
        return 0;
    if (text == AppBadgeManagerBadgeTooMuchString)
        return AppBadgeManagerBadgeTooMuchValue * 10 + 9;
    return static_cast<int>(leadingInteger(text));
}

std::optional<std::string> AppBadgeManager::badgeForKeys(const std::vector<std::string>& keys)
{
    if (keys.empty())
        return std::nullopt;
    long long sum = 0;
    for (const auto& key : keys) {
        auto shown = badgeForKey(key);
        if (!shown)
            continue;
        if (*shown == AppBadgeManagerBadgeTooMuchString)
            return shown;
        sum += leadingInteger(*shown);
        if (sum > AppBadgeManagerBadgeTooMuchValue)
            return std::string(AppBadgeManagerBadgeTooMuchString);
    }
    if (sum <= 0)
        return std::nullopt;
    return std::to_string(sum);
}

void AppBadgeManager::removeBadgeForKey(const std::string& key)
{
    if (key.empty())
        return;
    auto self = sharedAppBadgeManager();
    {
        std::lock_guard lock(self->mutex_);
        if (!self->badgeData_->hasKey(key))
            return;
        self->badgeData_->remove(key);
    }
    postMessageForKey(key);
}

void AppBadgeManager::removeBadgeForKeys(const std::vector<std::string>& keys)
{
    for (const auto& key : keys)
        removeBadgeForKey(key);
}

bool AppBadgeManager::hasBadgeForKey(const std::string& key)
{
    return badgeForKey(key).has_value();
}

bool AppBadgeManager::hasBadgeForKeys(const std::vector<std::string>& keys)
{
    return badgeForKeys(keys).has_value();
}

void AppBadgeManager::postMessageForKey(const std::string& key)
{
    if (key.empty())
        return;
    auto info = DataItem::create();
    info->setString(key, "badgeKey");
    info->setString(badgeForKey(key).value_or(""), "badgeValue");
    os::Environment::current().notificationCenter().post(AppBadgeManagerBadgeNotificationKey, nullptr, {}, info);
}
