#include "AppUtil.h"

#include "AppBaseDelegate.h"
#include "kit/constant/AppGlobals.h"
#include "kit/constant/AppSettings.h"
#include "kit/db/DataDBKvPair.h"
#include "kit/db/DataDbType.h"
#include "kit/util/FSManager.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr std::size_t kGuidLength = 32;
constexpr const char* kVersionInfoType = "STORE_CORE_CLIENT_VERSION_INFO";
constexpr const char* kGuidKey = "storeKey_deviceCurrentGUID";
constexpr const char* kTokenType = "LIBDB_CORE_APP_TOKEN";
constexpr const char* kTokenKey = "ApplePushHexToken";

bool hasIntEntry(const std::string& key)
{
    auto type = DataDbType::coreType(kVersionInfoType);
    return type->dbKvPair() && type->dbKvPair()->hasIntItem(type->dataType(), key);
}

} // namespace

std::shared_ptr<AppUtil> AppUtil::sharedAppUtil()
{
    return os::Environment::current().singleton<AppUtil>();
}

std::string AppUtil::getUserAgent()
{
    return APP_PRODUCT_NAME() + "-iphone-client";
}

std::string AppUtil::getClientName()
{
    return APP_PRODUCT_NAME() + "-iphone-" + getVersionName();
}

std::string AppUtil::getPartnerInfo()
{
    // Trimmed: a line break at the end of the package file would otherwise
    // travel in every request address.
    return AppSettings::current().partnerId();
}

std::string AppUtil::getVersionNameFromBundle()
{
    return AppSettings::current().versionName;
}

int AppUtil::getVersionCode()
{
    return versionCodeOf(getVersionName());
}

int AppUtil::versionCodeOf(const std::string& versionName)
{
    if (versionName.empty())
        return 100;
    std::string digits;
    int dots = 0;
    for (char c : versionName) {
        if (c == '.')
            ++dots;
        else
            digits += c;
    }
    long long value = std::llabs(std::strtoll(digits.c_str(), nullptr, 10));
    if (dots < 2)
        value *= 10;
    return static_cast<int>(value);
}

void AppUtil::setUserId(const std::string& userId)
{
    auto self = sharedAppUtil();
    std::lock_guard lock(self->mutex_);
    self->userId_ = userId;
}

std::string AppUtil::getUserId()
{
    auto self = sharedAppUtil();
    std::lock_guard lock(self->mutex_);
    return self->userId_;
}

void AppUtil::setGUID(const std::string& guid)
{
    if (guid.size() != kGuidLength)
        return;
    auto self = sharedAppUtil();
    {
        std::lock_guard lock(self->mutex_);
        self->guid_ = guid;
    }
    DataDbType::coreType(kVersionInfoType)->setString(guid, kGuidKey);
}

std::string AppUtil::getGUID()
{
    auto self = sharedAppUtil();
    std::lock_guard lock(self->mutex_);
    if (self->guid_.size() == kGuidLength)
        return self->guid_;
    self->guid_.clear();
    std::string stored = DataDbType::coreType(kVersionInfoType)->getString(kGuidKey);
    if (stored.size() != kGuidLength)
        return "";
    self->guid_ = stored;
    return stored;
}

void AppUtil::saveApplePushHexToken(const std::string& token)
{
    if (token.empty())
        return;
    DataDbType::coreType(kTokenType)->setString(token, kTokenKey);
    auto self = sharedAppUtil();
    std::lock_guard lock(self->mutex_);
    self->pushToken_ = token;
}

std::string AppUtil::getApplePushHexToken()
{
    auto self = sharedAppUtil();
    {
        std::lock_guard lock(self->mutex_);
        if (!self->pushToken_.empty())
            return self->pushToken_;
    }
    return DataDbType::coreType(kTokenType)->getString(kTokenKey);
}

void AppUtil::setPushStatus(bool on) { DataDbType::coreType(kVersionInfoType)->setInt(on ? 1 : 0, "PushStatus"); }

bool AppUtil::getPushStatus() { return DataDbType::coreType(kVersionInfoType)->getInt("PushStatus") == 1; }

bool AppUtil::hasSetPushStatus() { return hasIntEntry("PushStatus"); }

void AppUtil::setPushStartTime(int hour)
{
    if (hour >= 0 && hour <= 23)
        DataDbType::coreType(kVersionInfoType)->setInt(hour, "PushStartTime");
}

int AppUtil::getPushStartTime()
{
    if (!hasIntEntry("PushStartTime"))
        return 9;
    int hour = DataDbType::coreType(kVersionInfoType)->getInt("PushStartTime");
    return hour >= 0 && hour <= 23 ? hour : 9;
}

void AppUtil::setPushEndTime(int hour)
{
    if (hour >= 1 && hour <= 24)
        DataDbType::coreType(kVersionInfoType)->setInt(hour, "PushEndTime");
}

int AppUtil::getPushEndTime()
{
    if (!hasIntEntry("PushEndTime"))
        return 21;
    int hour = DataDbType::coreType(kVersionInfoType)->getInt("PushEndTime");
    return hour >= 1 && hour <= 24 ? hour : 21;
}

void AppUtil::showNetworkIndicator()
{
    os::Environment::current().runLoop().post([] {
        auto self = sharedAppUtil();
        ++self->activityCount_;
        ui::Application::shared().setNetworkActivityIndicatorVisible(true);
    });
}

void AppUtil::hiddenNetworkIndicator()
{
    os::Environment::current().runLoop().post([] {
        auto self = sharedAppUtil();
        if (self->activityCount_ <= 0)
            return;
        if (self->activityCount_-- <= 1)
            ui::Application::shared().setNetworkActivityIndicatorVisible(false);
    });
}

int AppUtil::networkActivityCount() { return sharedAppUtil()->activityCount_; }

std::shared_ptr<ui::Window> AppUtil::getWindow()
{
    if (auto window = AppBaseDelegate::getWindow())
        return window;
    for (const auto& window : ui::Application::shared().windows()) {
        if (window->subviews().empty() || !window->rootViewController())
            continue;
        bool covered = false;
        for (const auto& sub : window->subviews())
            covered = covered || sub->className() == "AlertView" || sub->className() == "ActionSheet";
        if (!covered)
            return window;
    }
    return ui::Application::shared().keyWindow();
}

std::optional<std::string> AppUtil::getResourceFullPath(const std::string& name)
{
    if (name.empty() || !FSManager::isResourceFile(name))
        return std::nullopt;
    return os::Environment::current().paths().resources() + "/" + name;
}

std::optional<std::string> AppUtil::getAppExecutablePath()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::nullopt;
    return path.string();
}

namespace {

// Seconds since 1970 of a package resource's date, read by `dateOf`.
std::optional<double> resourceDate(
    const std::string& name, std::optional<FSManager::Date> (*dateOf)(const std::string& path))
{
    auto path = AppUtil::getResourceFullPath(name);
    if (!path)
        return std::nullopt;
    auto date = dateOf(*path);
    if (!date)
        return std::nullopt;
    return std::chrono::duration<double>(date->time_since_epoch()).count();
}

} // namespace

std::optional<double> AppUtil::getResourceModifyDate(const std::string& name)
{
    return resourceDate(name, &FSManager::fileModifyDate);
}

std::optional<double> AppUtil::getResourceCreateDate(const std::string& name)
{
    return resourceDate(name, &FSManager::fileCreateDate);
}

std::uint64_t AppUtil::getResourceFileSize(const std::string& name)
{
    auto path = getResourceFullPath(name);
    return path ? FSManager::getFileSize(*path) : 0;
}
