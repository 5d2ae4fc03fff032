#pragma once

#include "kit/db/DataDBKvPair.h"

// The core database: the session, identity, push, settings and home values
// that must survive. Lies under the documents folder.
class DataAppCoreDB : public DataDBKvPair {
public:
    explicit DataAppCoreDB(int busyTimeoutMs = kBusyTimeoutMs);

    // The key of the signed-in session's token: only a file that held a
    // session holds it (signing out deletes it, and deleted content is
    // zeroed), so a damaged copy with it is kept past the newest few.
    static constexpr const char* kSessionMark = "userToken";

    // Also drops the table USER_TRACE an older version left behind.
    void initTables() override;
};
