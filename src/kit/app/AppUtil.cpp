#include "AppUtil.h"

#include "kit/constant/AppGlobals.h"
#include "kit/constant/AppSettings.h"
#include "platform/os/Environment.h"

#include <cstdlib>

namespace {

constexpr std::size_t kGuidLength = 32;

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
    std::lock_guard lock(self->mutex_);
    // FIXME: also kept in the core store ("STORE_CORE_CLIENT_VERSION_INFO",
    // "storeKey_deviceCurrentGUID") once the typed stores exist.
    self->guid_ = guid;
}

std::string AppUtil::getGUID()
{
    auto self = sharedAppUtil();
    std::lock_guard lock(self->mutex_);
    if (self->guid_.size() != kGuidLength)
        self->guid_.clear();
    return self->guid_;
}
