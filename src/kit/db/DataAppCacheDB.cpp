/*
 * Adds only the cache file's name to the shared key-value store.
 */
#include "DataAppCacheDB.h"

#include "kit/constant/AppGlobals.h"

DataAppCacheDB::DataAppCacheDB(int busyTimeoutMs)
    : DataDBKvPair(APP_DB_CACHE_NAME(), busyTimeoutMs)
{
}
