#pragma once

#include "kit/db/DataDBKvPair.h"

// The core database: the session, identity, push, settings and home values
// that must survive. Lies under the documents folder.
class DataAppCoreDB : public DataDBKvPair {
public:
    explicit DataAppCoreDB(int busyTimeoutMs = kBusyTimeoutMs);

    // Also drops the table USER_TRACE an older version left behind.
    void initTables() override;
};
