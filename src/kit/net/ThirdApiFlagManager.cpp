/*
 * Keeps the last flag seen for each host in a mutex-guarded map and reports a change through one
 * callback. The static setter forwards to the shared instance, where a host's first flag is stored
 * without a report.
 */
#include "ThirdApiFlagManager.h"

#include "platform/os/Environment.h"

#include <strings.h>

std::shared_ptr<ThirdApiFlagManager> ThirdApiFlagManager::sharedThirdApiFlagManager()
{
    return os::Environment::current().singleton<ThirdApiFlagManager>();
}

void ThirdApiFlagManager::setThirdApiFlag(const std::string& flag, const std::string& domain)
{
    sharedThirdApiFlagManager()->setThirdApiFlagForDomain(flag, domain);
}

void ThirdApiFlagManager::setThirdApiFlagForDomain(const std::string& flag, const std::string& domain)
{
    if (domain.empty())
        return;
    std::string value = flag.empty() ? "none" : flag;
    std::string old;
    {
        std::lock_guard lock(mutex_);
        auto it = thirdApiFlags_.find(domain);
        if (it == thirdApiFlags_.end()) {
            thirdApiFlags_.emplace(domain, value);
            return;
        }
        if (strcasecmp(it->second.c_str(), value.c_str()) == 0)
            return;
        old = it->second;
        it->second = value;
    }
    // Runs after the lock is released, so a callback may call thirdApiFlags() without deadlocking
    // on the non-recursive mutex.
    if (cb_)
        cb_(domain, old, value);
}

std::map<std::string, std::string> ThirdApiFlagManager::thirdApiFlags() const
{
    std::lock_guard lock(mutex_);
    return thirdApiFlags_;
}
