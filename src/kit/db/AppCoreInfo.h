#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class AppCoreInfoUpgradeDataBasesDelegate;
class DataAppCacheDB;
class DataAppCoreDB;
class DataAppDictDB;

namespace os {
class StringTable;
}

// The owner of the kit's three databases (core, cache, dictionary), each
// opened once: the core one with the owner, the other two at their first
// use, which the first page does not make. Also answers the kit's
// localized-text lookup, the size of the cached data shown by the settings
// pages and their clear-cache action.
class AppCoreInfo {
public:
    // Opens the core database.
    AppCoreInfo();
    ~AppCoreInfo();
    AppCoreInfo(const AppCoreInfo&) = delete;
    AppCoreInfo& operator=(const AppCoreInfo&) = delete;

    // The one instance of the environment, created on first call.
    static std::shared_ptr<AppCoreInfo> sharedAppCoreInfo();
    static void destroyAppCoreInfo() { }

    static std::shared_ptr<DataAppCoreDB> getCoreDB();
    static std::shared_ptr<DataAppCacheDB> getCacheDB();
    static std::shared_ptr<DataAppDictDB> getDictDB();

    // Runs the upgrade delegate, then reads the stored upgrade flag.
    static void resourceInit();
    // The text of the key in the table "Localizable.<product>", else in the
    // default table "Localizable", else the key itself; "" for an empty key.
    static std::string getLocalizedString(const std::string& key);
    // Estimated bytes held by the cache and dictionary databases.
    static std::int64_t getDbCacheSize();
    // Empties the dictionary and the cache database; the core one is kept.
    static void clearDbCacheData();

    // The cache and the dictionary database open at the first call.
    const std::shared_ptr<DataAppCacheDB>& appCacheDB() const;
    const std::shared_ptr<DataAppCoreDB>& appCoreDB() const { return appCoreDB_; }
    const std::shared_ptr<DataAppDictDB>& appDictDB() const;
    // The cache data folder existed before this run (or the stored flag says so).
    bool isAppUpgradeFromOldVersion() const { return isAppUpgradeFromOldVersion_; }
    void setUpgradeDataBasesDelegate(std::weak_ptr<AppCoreInfoUpgradeDataBasesDelegate> delegate);

private:
    std::string lookup(const std::string& table, const std::string& key);

    mutable std::shared_ptr<DataAppCacheDB> appCacheDB_;
    std::shared_ptr<DataAppCoreDB> appCoreDB_;
    mutable std::shared_ptr<DataAppDictDB> appDictDB_;
    mutable std::once_flag cacheOpened_;
    mutable std::once_flag dictOpened_;
    std::atomic<bool> isAppUpgradeFromOldVersion_ { false };
    std::mutex mutex_;
    std::weak_ptr<AppCoreInfoUpgradeDataBasesDelegate> upgradeDelegate_;
    // The package's string tables, read once each.
    std::map<std::string, std::shared_ptr<const os::StringTable>> stringTables_;
};
