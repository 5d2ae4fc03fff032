#include "AppUtil.h"

#include "AppBaseDelegate.h"
#include "kit/constant/AppGlobals.h"
#include "kit/constant/AppSettings.h"
#include "kit/db/DataDBKvPair.h"
#include "kit/db/DataDbType.h"
#include "kit/net/ClientIdentity.h"
#include "kit/util/FSManager.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <filesystem>

namespace {

constexpr const char* kVersionInfoType = "STORE_CORE_CLIENT_VERSION_INFO";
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
    return ClientIdentity::userAgent();
}

std::string AppUtil::getClientName()
{
    return ClientIdentity::clientName();
}

std::string AppUtil::getPartnerInfo()
{
    return ClientIdentity::partnerInfo();
}

std::string AppUtil::getVersionNameFromBundle()
{
    return ClientIdentity::versionName();
}

int AppUtil::getVersionCode()
{
    return ClientIdentity::versionCode();
}

int AppUtil::versionCodeOf(const std::string& versionName)
{
    return ClientIdentity::versionCodeOf(versionName);
}

void AppUtil::setUserId(const std::string& userId)
{
    ClientIdentity::setUserId(userId);
}

std::string AppUtil::getUserId()
{
    return ClientIdentity::userId();
}

void AppUtil::setGUID(const std::string& guid)
{
    ClientIdentity::setGUID(guid);
}

std::string AppUtil::getGUID()
{
    return ClientIdentity::guid();
}

void AppUtil::saveApplePushHexToken(const std::string& token)
{
    if (token.empty())
        return;
    // The device hands the same token at every start: only a new one costs
    // a write (and its wait for the disk) before the first page is shown.
    if (getApplePushHexToken() != token)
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

void AppUtil::setPushStatus(bool on)
{
    DataDbType::coreType(kVersionInfoType)->setInt(on ? 1 : 0, "PushStatus");
}

bool AppUtil::getPushStatus()
{
    return DataDbType::coreType(kVersionInfoType)->getInt("PushStatus") == 1;
}

bool AppUtil::hasSetPushStatus()
{
    return hasIntEntry("PushStatus");
}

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
    ClientIdentity::showNetworkIndicator();
}

void AppUtil::hiddenNetworkIndicator()
{
    ClientIdentity::hiddenNetworkIndicator();
}

int AppUtil::networkActivityCount()
{
    return ClientIdentity::networkActivityCount();
}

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
    return FSManager::getResourceFullPath(name);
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
