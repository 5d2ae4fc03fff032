#include "AppCoreInfo.h"

#include "kit/constant/AppGlobals.h"
#include "kit/constant/AppSettings.h"
#include "kit/constant/LibStrings.h"
#include "kit/db/AppCoreInfoUpgradeDataBasesDelegate.h"
#include "kit/db/DataAppCacheDB.h"
#include "kit/db/DataAppCoreDB.h"
#include "kit/db/DataAppDictDB.h"
#include "kit/util/FSManager.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/StringTable.h"

#include <filesystem>

AppCoreInfo::AppCoreInfo()
{
    std::error_code ec;
    std::string dataFolder = os::Environment::current().paths().caches() + "/" + APP_DB_FOLDER_NAME();
    isAppUpgradeFromOldVersion_ = std::filesystem::is_directory(dataFolder, ec);
    // The core store opens at start-up, on the main thread, before the first
    // page is painted (the stored login decides that page); the cache and
    // the dictionary, which that page does not read, open at their first use
    // and cost its frame nothing. A file another program holds is not waited
    // for at its open (its set-up is left to the first statement that finds
    // it free); statements after the open wait as usual.
    appCoreDB_ = std::make_shared<DataAppCoreDB>(0);
    appCoreDB_->setBusyTimeout(AppSettings::current().dbBusyTimeoutMs);
    // Their folder is made now, as their opening would: the next start tells
    // an earlier run by it, whether or not this one used them.
    FSManager::getDataFolder("");
    LibStrings::sharedLibStrings()->setLocalizer(&AppCoreInfo::getLocalizedString);
}

const std::shared_ptr<DataAppCacheDB>& AppCoreInfo::appCacheDB() const
{
    std::call_once(cacheOpened_, [this] {
        auto db = std::make_shared<DataAppCacheDB>(0);
        db->setBusyTimeout(AppSettings::current().dbBusyTimeoutMs);
        appCacheDB_ = std::move(db);
    });
    return appCacheDB_;
}

const std::shared_ptr<DataAppDictDB>& AppCoreInfo::appDictDB() const
{
    std::call_once(dictOpened_, [this] {
        auto db = std::make_shared<DataAppDictDB>(0);
        db->setBusyTimeout(AppSettings::current().dbBusyTimeoutMs);
        appDictDB_ = std::move(db);
    });
    return appDictDB_;
}

AppCoreInfo::~AppCoreInfo() = default;

std::shared_ptr<AppCoreInfo> AppCoreInfo::sharedAppCoreInfo()
{
    return os::Environment::current().singleton<AppCoreInfo>();
}

std::shared_ptr<DataAppCoreDB> AppCoreInfo::getCoreDB()
{
    return sharedAppCoreInfo()->appCoreDB_;
}

std::shared_ptr<DataAppCacheDB> AppCoreInfo::getCacheDB()
{
    return sharedAppCoreInfo()->appCacheDB();
}

std::shared_ptr<DataAppDictDB> AppCoreInfo::getDictDB()
{
    return sharedAppCoreInfo()->appDictDB();
}

void AppCoreInfo::setUpgradeDataBasesDelegate(std::weak_ptr<AppCoreInfoUpgradeDataBasesDelegate> delegate)
{
    std::lock_guard lock(mutex_);
    upgradeDelegate_ = std::move(delegate);
}

void AppCoreInfo::resourceInit()
{
    auto info = sharedAppCoreInfo();
    std::shared_ptr<AppCoreInfoUpgradeDataBasesDelegate> delegate;
    {
        std::lock_guard lock(info->mutex_);
        delegate = info->upgradeDelegate_.lock();
    }
    if (delegate)
        delegate->upgradeDataBases(*info);
    info->isAppUpgradeFromOldVersion_
        = info->appCoreDB_->getIntValue("STORE_CORE_CLIENT_VERSION_INFO", "storeKey_isAppUpdated") != 0;
}

std::string AppCoreInfo::lookup(const std::string& table, const std::string& key)
{
    std::shared_ptr<const os::StringTable> strings;
    {
        std::lock_guard lock(mutex_);
        auto& slot = stringTables_[table];
        if (!slot)
            slot = std::make_shared<const os::StringTable>(os::StringTable::loadResource(table));
        strings = slot;
    }
    // As on the phone, a key without a text (or with an empty one) answers itself.
    auto text = strings->lookup(key);
    return text && !text->empty() ? *text : key;
}

std::string AppCoreInfo::getLocalizedString(const std::string& key)
{
    if (key.empty())
        return {};
    auto info = sharedAppCoreInfo();
    std::string text = info->lookup("Localizable." + APP_PRODUCT_NAME(), key);
    if (text.empty() || text == key)
        text = info->lookup("Localizable", key);
    if (text == key && APP_DEBUG_PRINT_MISS_LAN())
        os::Environment::current().log().debug("", "MISS-LANGUAGE: " + key);
    return text;
}

std::int64_t AppCoreInfo::getDbCacheSize()
{
    auto info = sharedAppCoreInfo();
    std::int64_t size = 0;
    for (DataDBKvPair* db :
        { static_cast<DataDBKvPair*>(info->appCacheDB().get()), static_cast<DataDBKvPair*>(info->appDictDB().get()) }) {
        for (const auto& table : { db->TABLE_BIN_VALUE(), db->TABLE_STR_VALUE(), db->TABLE_INT_VALUE() })
            size += db->getSizeOfTable(table);
    }
    return size;
}

void AppCoreInfo::clearDbCacheData()
{
    auto info = sharedAppCoreInfo();
    for (DataDBKvPair* db :
        { static_cast<DataDBKvPair*>(info->appDictDB().get()), static_cast<DataDBKvPair*>(info->appCacheDB().get()) }) {
        for (const auto& table : { db->TABLE_BIN_VALUE(), db->TABLE_STR_VALUE(), db->TABLE_INT_VALUE() })
            db->truncateTable(table);
        db->compressDB();
    }
}
