#include "DataAppCoreDB.h"

#include "kit/constant/AppGlobals.h"

DataAppCoreDB::DataAppCoreDB(int busyTimeoutMs)
    : DataDBKvPair(APP_DB_CORE_NAME(), busyTimeoutMs, KeptCopyMark { kSessionMark })
{
    // The session and the credentials live here: a replaced value must not
    // linger in the file's free space.
    setSecureDelete(true);
    initTables();
}

void DataAppCoreDB::initTables()
{
    DataDBKvPair::initTables();
    if (isWaitingForLock())
        return;
    if (hasTable("USER_TRACE"))
        execSQL("DROP TABLE USER_TRACE");
}
