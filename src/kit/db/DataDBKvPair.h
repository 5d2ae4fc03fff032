#pragma once

#include "kit/db/DataSQLiteDB.h"
#include "kit/db/KvJournal.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A key/value store over one database: whole numbers, texts and blobs, each
// filed under a data type (a namespace such as "CORE_USER_INFO") and a key
// unique within the type, dated by the local time of the last change, which
// drives expiry. Types and keys are always bound, never placed into SQL text,
// so any text (quotes, "%", "_", Chinese) is stored and found exactly.
//
// The main thread never waits for another program's write lock on a value
// of one key: such a write (or removal) is queued, reads of the key answer
// its value meanwhile, and the queue is written in order once the lock is
// gone (tried again every `kRetrySeconds` on the run loop, and before the
// next write). Other threads wait as for any statement. Writes still queued
// when the store closes are kept for its next opening (KvJournal).
class DataDBKvPair : public DataSQLiteDB {
public:
    static constexpr double kRetrySeconds = 1.0;
    // How long closing the store waits for another program's lock before it
    // keeps the writes still queued in a journal beside the database, which
    // the next opening of the store writes first.
    static constexpr int kCloseWaitMs = 1500;

    explicit DataDBKvPair(std::string dbname, int busyTimeoutMs = kBusyTimeoutMs);
    DataDBKvPair(std::string dbname, std::string dbpath, int busyTimeoutMs = kBusyTimeoutMs);
    ~DataDBKvPair() override;

    // Creates the three tables (and the blob table's index by type and time)
    // a database lacks; existing ones keep their rows.
    virtual void initTables();

    const std::string& TABLE_INT_VALUE() const { return TABLE_INT_VALUE_; }
    const std::string& TABLE_STR_VALUE() const { return TABLE_STR_VALUE_; }
    const std::string& TABLE_BIN_VALUE() const { return TABLE_BIN_VALUE_; }

    // General operations; `table` must be one of the three tables above.
    bool hasTypeItem(const std::string& table, const std::string& dataType);
    bool hasTypeItem(const std::string& table, const std::string& dataType, const std::string& dataKey);
    int removeTypeItem(const std::string& table, const std::string& dataType, const std::string& dataKey);
    int clearAnyTypeData(const std::string& table, const std::string& dataType);
    bool refreshTypeTime(const std::string& table, const std::string& dataType, const std::string& dataKey);
    // Inserts or replaces the value in one statement, dating it now: the new
    // row's id after an insert, the changed row count after an update, 0 on
    // failure.
    std::int64_t setItemValue(
        const std::string& table, const std::string& dataType, const std::string& dataKey, const Value& value);
    // Deletes the type's rows (of `dataKey` when given; the key "item.%" or
    // "items.%" is a pattern) older than `seconds`, or dated in the future;
    // with `seconds` <= 0 every matching row.
    bool clearDataWithTable(
        const std::string& table, const std::string& dataType, const std::string& dataKey, int seconds);
    bool keepItemsWithOnlyNewest(const std::string& table, const std::string& dataType, int maxNewestCount);
    bool removeInvalidItems(const std::string& table, const std::string& dataType);
    // The records of the type's newest "item." blobs, newest first; never null.
    DataResultPtr getNewestItemCacheList(const std::string& table, const std::string& dataType, int fetchMaxCount);
    // Estimated bytes: 352 per row plus the lengths of the values.
    std::int64_t getSizeOfTable(const std::string& table);

    std::int64_t setStrValue(
        const std::string& dataType, const std::string& dataKey, const std::optional<std::string>& dataValue);
    std::int64_t setIntValue(const std::string& dataType, const std::string& dataKey, int dataValue);
    std::int64_t setBinValue(
        const std::string& dataType, const std::string& dataKey, const std::optional<Bytes>& dataValue);
    std::string getStrValue(const std::string& dataType, const std::string& dataKey);
    int getIntValue(const std::string& dataType, const std::string& dataKey);
    std::optional<Bytes> getBinValue(const std::string& dataType, const std::string& dataKey);

    int deleteStrValue(const std::string& dataType, const std::string& dataKey);
    int deleteIntValue(const std::string& dataType, const std::string& dataKey);
    int deleteBinValue(const std::string& dataType, const std::string& dataKey);
    int removeStrItem(const std::string& dataType, const std::string& dataKey);
    int removeIntItem(const std::string& dataType, const std::string& dataKey);
    int removeBinItem(const std::string& dataType, const std::string& dataKey);
    bool hasStrItem(const std::string& dataType, const std::string& dataKey);
    bool hasIntItem(const std::string& dataType, const std::string& dataKey);
    bool hasBinItem(const std::string& dataType, const std::string& dataKey);
    bool hasBinItem(const std::string& dataType);
    int clearStrData(const std::string& dataType);
    int clearIntData(const std::string& dataType);
    int clearBinData(const std::string& dataType);
    bool clearStrDataType(const std::string& dataType, const std::string& dataKey, int seconds);
    bool clearIntDataType(const std::string& dataType, const std::string& dataKey, int seconds);
    bool clearBinDataType(const std::string& dataType, const std::string& dataKey, int seconds);

    // Archives of records under "item.<key>" and of replies under "items.<key>".
    bool saveItemCache(const std::string& dataType, const std::string& dataKey, const DataItemPtr& data);
    DataItemPtr getItemCache(const std::string& dataType, const std::string& dataKey);
    int removeItemCache(const std::string& dataType, const std::string& dataKey);
    bool saveItemsCache(const std::string& dataType, const std::string& dataKey, const DataResultPtr& data);
    DataResultPtr getItemsCache(const std::string& dataType, const std::string& dataKey);
    int removeItemsCache(const std::string& dataType, const std::string& dataKey);
    // Expiry of one record's archive, or of every record archive of the type
    // when `dataKey` is empty.
    bool clearItemDataType(const std::string& dataType, const std::string& dataKey, int seconds);
    bool clearItemsDataType(const std::string& dataType, const std::string& dataKey, int seconds);

    // The blob of the type's oldest row not dated in the future.
    std::optional<Bytes> getFirstBinItem(const std::string& dataType);
    // The summed lengths of id, type, value and key of the type's blob rows.
    std::int64_t getBinSize(const std::string& dataType, const std::string& dataKey);
    void cleanAllDataWithDataType(const std::string& dataType);

    // Writes of the main thread waiting for another program's lock.
    std::size_t pendingWriteCount() const;
    // Writes them now (without waiting); YES when none is left.
    bool flushPendingWrites();

protected:
    DataDBKvPair(std::string dbname, int busyTimeoutMs, KeptCopyMark mark);

    static bool isKvTable(const std::string& table);
    // A fresh or late-opened file gets its tables.
    void fileDidOpen() override;

    // A value of one key, or its removal, not yet written (see KvJournal).
    using PendingWrite = KvJournal::Entry;
    // The write of one key: at once, or queued when the main thread meets
    // another program's lock. The changed rows (or new row id), 1 when
    // queued; none when it failed.
    std::optional<std::int64_t> writeKey(PendingWrite write);
    // A delete that only tidies (expiry): on the main thread it is skipped,
    // not waited for, while another program holds the store.
    bool housekeeping(const Where& statement);
    std::optional<std::int64_t> runWrite(const PendingWrite& write);
    // Makes the queued writes in order up to the first another program's
    // lock holds back; how many were made (a write failing otherwise is the
    // store's own failure, reported by it, and not tried again).
    std::size_t runQueued(const std::vector<PendingWrite>& queued);
    // The newest queued write of the key, when there is one.
    std::optional<PendingWrite> pendingFor(
        const std::string& table, const std::string& dataType, const std::string& dataKey) const;
    void scheduleRetry();
    // The writes a closing left in the journal go first, queued as if made now.
    void replayJournal();

    mutable std::mutex pendingMutex_;
    std::vector<PendingWrite> pending_;
    bool retryScheduled_ = false;
    // A journal from an earlier run exists until its writes are made.
    bool journalKept_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    const std::string TABLE_INT_VALUE_ = "DATA_INT_VALUE";
    const std::string TABLE_STR_VALUE_ = "DATA_STR_VALUE";
    const std::string TABLE_BIN_VALUE_ = "DATA_BIN_VALUE";
};
