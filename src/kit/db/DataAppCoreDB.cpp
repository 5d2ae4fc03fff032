#include "DataAppCoreDB.h"

#include "kit/constant/AppGlobals.h"

DataAppCoreDB::DataAppCoreDB(int busyTimeoutMs)
    : DataDBKvPair(APP_DB_CORE_NAME(), busyTimeoutMs)
{
    initTables();
}

void DataAppCoreDB::initTables()
{
    DataDBKvPair::initTables();
    if (hasTable("USER_TRACE"))
        execSQL("DROP TABLE USER_TRACE");
}
