#pragma once

#include "kit/db/DataSQLiteDB.h"

#include <optional>
#include <string>
#include <vector>

// The writes of a key/value store that could not reach its file before the
// app quit (another program held the file's write lock), kept in a file
// beside the database and written at the next start. The file holds the
// writes in the order they were made; one that cannot be read whole is
// ignored, not half-applied.
class KvJournal {
public:
    // A value of one key, or its removal (no value); or a clear of the type's
    // keys (every key, or the one or the pattern "item.%" / "items.%" in
    // `dataKey`).
    struct Entry {
        std::string table;
        std::string dataType;
        std::string dataKey;
        std::optional<DataSQLiteDB::Value> value;
        bool clear = false;
    };

    // The journal of the database at `dbpath`.
    static std::string pathFor(const std::string& dbpath);
    // Replaces the journal with `entries` (0600); false when it cannot be written.
    static bool save(const std::string& path, const std::vector<Entry>& entries);
    // The entries of a whole journal; nothing when there is none or it is damaged.
    static std::optional<std::vector<Entry>> load(const std::string& path);
    static void remove(const std::string& path);
};
