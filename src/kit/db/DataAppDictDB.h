#pragma once

#include "kit/db/DataDBKvPair.h"

// The dictionary database, ready for cached dictionaries; sized and cleared
// with the cache. Lies in the data folder under the caches folder.
class DataAppDictDB : public DataDBKvPair {
public:
    explicit DataAppDictDB(int busyTimeoutMs = kBusyTimeoutMs);
};
