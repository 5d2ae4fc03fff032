/*
 * Adds only the dictionary file's name to the shared key-value store.
 */
#include "DataAppDictDB.h"

#include "kit/constant/AppGlobals.h"

DataAppDictDB::DataAppDictDB(int busyTimeoutMs)
    : DataDBKvPair(APP_DB_DICT_NAME(), busyTimeoutMs)
{
}
