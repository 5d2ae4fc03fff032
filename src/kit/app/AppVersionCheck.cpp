#include "AppVersionCheck.h"

#include "platform/os/Environment.h"

std::shared_ptr<AppVersionCheck> AppVersionCheck::sharedAppVersionCheck()
{
    return os::Environment::current().singleton<AppVersionCheck>();
}

void AppVersionCheck::onAppVersionInfo(const DataItemPtr& info) { sharedAppVersionCheck()->appVersionInfo_ = info; }
