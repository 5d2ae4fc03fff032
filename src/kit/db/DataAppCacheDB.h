#pragma once

#include "kit/db/DataDBKvPair.h"

// The cache database: downloaded pictures and other data that may be
// cleared at any time. Lies in the data folder under the caches folder.
class DataAppCacheDB : public DataDBKvPair {
public:
    explicit DataAppCacheDB(int busyTimeoutMs = kBusyTimeoutMs);
};
