/*
 * Keeps integers, text and blobs in three SQLite tables of one shape, with rows named by type and
 * key and dated for expiry and ordering. Typed calls and record archives narrow down to
 * table-level methods, which send key writes and whole clears through writeKey. On the main thread
 * a write that meets another program's lock joins a queue in memory, retried by a timer in the
 * order made. Reads of a single key ask that queue before the file. Opening creates the tables,
 * then replays the journal; closing makes, or saves there, what is still queued.
 */
#include "DataDBKvPair.h"

#include "kit/constant/AppGlobals.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"

#include <vector>

namespace {

// The upsert in runWrite relies on the unique index over type and key: without it SQLite refuses
// the `on conflict` clause. The default time covers inserts only, so an update has to set it
// itself.
constexpr const char* kDdlIntValue
    = "CREATE TABLE [DATA_INT_VALUE]([ID] INTEGER PRIMARY KEY, [DATA_TYPE] CHAR(100) NOT NULL, [DATA_KEY] CHAR(200) "
      "NOT NULL, [DATA_VALUE] INTEGER, [DATA_ADDTIME] TIMESTAMP NOT NULL DEFAULT (datetime(CURRENT_TIMESTAMP, "
      "'localtime'))); CREATE UNIQUE INDEX [DATA_INT_VALUE_unique_key] ON [DATA_INT_VALUE] ([DATA_TYPE], "
      "[DATA_KEY]);";
constexpr const char* kDdlStrValue
    = "CREATE TABLE [DATA_STR_VALUE]([ID] INTEGER PRIMARY KEY, [DATA_TYPE] CHAR(100) NOT NULL, [DATA_KEY] CHAR(200) "
      "NOT NULL, [DATA_VALUE] TEXT, [DATA_ADDTIME] TIMESTAMP NOT NULL DEFAULT (datetime(CURRENT_TIMESTAMP, "
      "'localtime'))); CREATE UNIQUE INDEX [DATA_STR_VALUE_unique_key] ON [DATA_STR_VALUE] ([DATA_TYPE], "
      "[DATA_KEY]);";
constexpr const char* kDdlBinValue
    = "CREATE TABLE [DATA_BIN_VALUE]([ID] INTEGER PRIMARY KEY, [DATA_TYPE] CHAR(100) NOT NULL, [DATA_KEY] CHAR(200) "
      "NOT NULL, [DATA_VALUE] BLOB, [DATA_ADDTIME] TIMESTAMP NOT NULL DEFAULT (datetime(CURRENT_TIMESTAMP, "
      "'localtime'))); CREATE UNIQUE INDEX [DATA_BIN_VALUE_unique_key] ON [DATA_BIN_VALUE] ([DATA_TYPE], "
      "[DATA_KEY]);";

// The blob table's newest-first and oldest-first reads of a type (cached
// records, the message queue) walk this index instead of sorting the type.
constexpr const char* kTypeTimeIndex = "DATA_BIN_VALUE_type_time";
// The index name in this text must equal kTypeTimeIndex, by which initTables looks for it.
constexpr const char* kDdlTypeTimeIndex
    = "CREATE INDEX IF NOT EXISTS [DATA_BIN_VALUE_type_time] ON [DATA_BIN_VALUE] ([DATA_TYPE], [DATA_ADDTIME]);";

constexpr const char* kTypeIs = "`DATA_TYPE`=?";
constexpr const char* kTypeAndKeyAre = "`DATA_TYPE`=? and `DATA_KEY`=?";

// A table name cannot be a bound parameter, so it goes into the text; callers check it with
// isKvTable first or pass one of the class's own names.
std::string quoted(const std::string& table)
{
    return "`" + table + "`";
}

std::string selectValueSql(const std::string& table)
{
    return "select `DATA_VALUE` from " + quoted(table) + " where " + kTypeAndKeyAre;
}

DataSQLiteDB::Bytes bytesOf(const std::string& archive)
{
    return DataSQLiteDB::Bytes(archive.begin(), archive.end());
}

// A view, not a copy: the bytes must outlive it.
std::string_view textOf(const DataSQLiteDB::Bytes& bytes)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// False without an environment, so writes then run directly and are not queued, and writeKey can
// log without asking again whether one exists.
bool onMainThread()
{
    return os::Environment::exists() && os::Environment::current().runLoop().isMainThread();
}

} // namespace

// The tables must exist before the journal's writes go into them. A derived override cannot run
// from here, so DataAppCoreDB calls its own initTables in its constructor.
DataDBKvPair::DataDBKvPair(std::string dbname, int busyTimeoutMs)
    : DataSQLiteDB(std::move(dbname), busyTimeoutMs)
{
    DataDBKvPair::initTables();
    replayJournal();
}

DataDBKvPair::DataDBKvPair(std::string dbname, int busyTimeoutMs, KeptCopyMark mark)
    : DataSQLiteDB(std::move(dbname), busyTimeoutMs, std::move(mark))
{
    DataDBKvPair::initTables();
    replayJournal();
}

DataDBKvPair::DataDBKvPair(std::string dbname, std::string dbpath, int busyTimeoutMs)
    : DataSQLiteDB(std::move(dbname), std::move(dbpath), busyTimeoutMs)
{
    DataDBKvPair::initTables();
    replayJournal();
}

// Dispatches virtually, so a file opened after construction also gets a derived class's own steps.
void DataDBKvPair::fileDidOpen()
{
    initTables();
}

// May run repeatedly: it collects only the statements whose table or index is lacking, and a
// complete file is not written.
void DataDBKvPair::initTables()
{
    // A file held by another connection gets its tables once it is free.
    if (isWaitingForLock())
        return;
    const std::pair<const std::string*, const char*> tables[] = {
        { &TABLE_INT_VALUE_, kDdlIntValue },
        { &TABLE_STR_VALUE_, kDdlStrValue },
        { &TABLE_BIN_VALUE_, kDdlBinValue },
    };
    // The tables come before the index, which names the blob table; for a new file the list holds
    // four statements.
    std::vector<const char*> missing;
    for (const auto& [table, ddl] : tables) {
        if (!hasTable(*table))
            missing.push_back(ddl);
    }
    // Files of older versions lack the index of the newest-first reads.
    if (tableRows("sqlite_master", Where("`type`='index' and `name`=?", { std::string(kTypeTimeIndex) })) == 0)
        missing.push_back(kDdlTypeTimeIndex);
    if (missing.empty())
        return;
    // One transaction: a new file is written (and synced) once.
    bool inTransaction = begin();
    // If begin() reports no transaction, the statements still run one by one and there is nothing
    // to commit.
    for (const char* ddl : missing)
        execSQL(ddl);
    if (inTransaction)
        commit();
}

// The gate for table names that come from a caller or the journal. They repeat the names in the
// DDL texts and must stay equal to them.
bool DataDBKvPair::isKvTable(const std::string& table)
{
    return table == "DATA_INT_VALUE" || table == "DATA_STR_VALUE" || table == "DATA_BIN_VALUE";
}

// MARK: - General operations

bool DataDBKvPair::hasTypeItem(const std::string& table, const std::string& dataType)
{
    if (!isKvTable(table) || dataType.empty())
        return false;
    return tableRows(table, Where(kTypeIs, { dataType })) > 0;
}

bool DataDBKvPair::hasTypeItem(const std::string& table, const std::string& dataType, const std::string& dataKey)
{
    if (!isKvTable(table) || dataType.empty() || dataKey.empty())
        return false;
    // The queue is newer than the file: a queued delete answers false though the row is still
    // stored.
    if (auto queued = pendingFor(table, dataType, dataKey))
        return queued->value.has_value();
    return tableRows(table, Where(kTypeAndKeyAre, { dataType, dataKey })) > 0;
}

int DataDBKvPair::removeTypeItem(const std::string& table, const std::string& dataType, const std::string& dataKey)
{
    if (!isKvTable(table) || dataType.empty() || dataKey.empty())
        return 0;
    // A write without a value is a delete. The result is the number of rows removed, 0 on failure,
    // or 1 when the delete was queued, whether or not the row exists.
    return static_cast<int>(writeKey({ table, dataType, dataKey, std::nullopt }).value_or(0));
}

int DataDBKvPair::clearAnyTypeData(const std::string& table, const std::string& dataType)
{
    if (!isKvTable(table) || dataType.empty())
        return 0;
    return static_cast<int>(writeKey({ table, dataType, {}, std::nullopt, true }).value_or(0));
}

DataDBKvPair::~DataDBKvPair()
{
    std::vector<PendingWrite> queued;
    {
        std::lock_guard lock(pendingMutex_);
        queued.swap(pending_);
    }
    const std::string journal = KvJournal::pathFor(dbpath());
    if (queued.empty()) {
        // A journal whose writes are all made must go, or the next opening would write its old
        // values over newer ones.
        if (journalKept_)
            KvJournal::remove(journal);
        return;
    }
    // Writes still queued are made now, waiting a bounded while for another
    // program's lock; what is still held back is kept for the next opening.
    const int wait = busyTimeout();
    setBusyTimeout(kCloseWaitMs);
    // Counts the entries finished from the front: with five queued and a lock met at the fourth,
    // this is 3, and the last two are saved in their order.
    const std::size_t done = runQueued(queued);
    setBusyTimeout(wait);
    queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(done));
    if (queued.empty()) {
        if (journalKept_)
            KvJournal::remove(journal);
        return;
    }
    const bool kept = !journal.empty() && KvJournal::save(journal, queued);
    if (os::Environment::exists())
        os::Environment::current().log().warning("store " + dbname() + ": held by another program at closing; "
            + std::to_string(queued.size()) + (kept ? " writes kept for the next start" : " writes lost"));
}

// Puts the writes kept by an earlier closing back in the queue and tries them at once. While they
// wait, reads of their keys already see them.
void DataDBKvPair::replayJournal()
{
    const std::string journal = KvJournal::pathFor(dbpath());
    if (journal.empty() || !os::file::exists(journal))
        return;
    auto entries = KvJournal::load(journal);
    // The table is part of the statement's text: a journal naming another
    // one is not the store's own and is not written.
    bool whole = entries.has_value();
    // All or nothing: one entry with a foreign table or an empty type turns the whole journal
    // down, and its file is left on disk.
    for (std::size_t i = 0; whole && i < entries->size(); ++i)
        whole = isKvTable((*entries)[i].table) && !(*entries)[i].dataType.empty();
    if (!whole) {
        if (os::Environment::exists())
            os::Environment::current().log().warning(
                "store " + dbname() + ": the journal of unwritten writes is damaged");
        return;
    }
    {
        std::lock_guard lock(pendingMutex_);
        // These go to the front, as they are older than any write of this run.
        pending_.insert(pending_.begin(), entries->begin(), entries->end());
    }
    // Set before the flush, which removes the journal only when this is set and the queue has run
    // empty.
    journalKept_ = true;
    if (!flushPendingWrites())
        scheduleRetry();
}

// Makes a row count as just written without touching its value. True means the statement ran, even
// if no row has that key; a failure is not queued.
bool DataDBKvPair::refreshTypeTime(const std::string& table, const std::string& dataType, const std::string& dataKey)
{
    if (!isKvTable(table) || dataType.empty() || dataKey.empty())
        return false;
    Where refresh("update " + quoted(table) + " set `DATA_ADDTIME`=datetime(CURRENT_TIMESTAMP, 'localtime') where "
            + kTypeAndKeyAre,
        { dataType, dataKey });
    return execute(refresh).has_value();
}

// A positive result may be a row id, a row count or the 1 of a queued write, so test it against
// zero and do not use it as an id.
std::int64_t DataDBKvPair::setItemValue(
    const std::string& table, const std::string& dataType, const std::string& dataKey, const Value& value)
{
    if (!isKvTable(table) || dataType.empty() || dataKey.empty())
        return 0;
    return writeKey({ table, dataType, dataKey, value }).value_or(0);
}

// Makes one write in one of three forms: a clear, a delete of one key (no value) or an upsert.
// nullopt means the statement failed, 0 that it ran and matched nothing.
std::optional<std::int64_t> DataDBKvPair::runWrite(const PendingWrite& write)
{
    if (write.clear) {
        Where condition(kTypeIs, { write.dataType });
        if (!write.dataKey.empty()) {
            // Only these two keys are patterns; any other is matched whole. The dot is literal in
            // LIKE, so item.% takes item.7 but not items.7.
            bool pattern = write.dataKey == "item.%" || write.dataKey == "items.%";
            condition.text += pattern ? " and `DATA_KEY` like ?" : " and `DATA_KEY`=?";
            condition.params.emplace_back(write.dataKey);
        }
        auto changes
            = execute(Where("delete from " + quoted(write.table) + " where " + condition.text, condition.params));
        if (!changes)
            return std::nullopt;
        return changes->rows;
    }
    if (!write.value) {
        auto changes = execute(Where(
            "delete from " + quoted(write.table) + " where " + kTypeAndKeyAre, { write.dataType, write.dataKey }));
        if (!changes)
            return std::nullopt;
        return changes->rows;
    }
    // One statement, so a concurrent writer of the same key can never make
    // the value disappear between a count and an insert.
    Where upsert("insert into " + quoted(write.table)
            + "(`DATA_TYPE`,`DATA_KEY`,`DATA_VALUE`) values (?,?,?) on conflict(`DATA_TYPE`,`DATA_KEY`) "
              "do update set `DATA_VALUE`=excluded.`DATA_VALUE`,"
              "`DATA_ADDTIME`=datetime(CURRENT_TIMESTAMP, 'localtime')",
        { write.dataType, write.dataKey, *write.value });
    auto changes = execute(upsert);
    if (!changes)
        return std::nullopt;
    return changes->insertedRowId != 0 ? changes->insertedRowId : changes->rows;
}

// Runs a write now, or queues it when a lock would hold up the main thread. Other threads write
// directly and are never queued. nullopt is left for real failures; a queued write reports 1,
// which counts as success.
std::optional<std::int64_t> DataDBKvPair::writeKey(PendingWrite write)
{
    if (!onMainThread())
        return runWrite(write);
    // Queued writes go first, so the key's writes land in the order made.
    if (!flushPendingWrites()) {
        // Older writes are still held back, so this one joins the end untried: if it got through
        // first, an older value queued for the same key would later overwrite it.
        std::lock_guard lock(pendingMutex_);
        pending_.push_back(std::move(write));
        noteChange();
        return 1;
    }
    {
        NoLockWait noWait(*this);
        if (auto done = runWrite(write))
            return done;
        // Any other error would not go away by waiting, so it is reported and not queued.
        if (!lastFailureWasLock())
            return std::nullopt;
        takeBackLockFailure();
    }
    os::Environment::current().log().warning(
        "store " + dbname() + ": held by another program; the write waits until it is free");
    {
        std::lock_guard lock(pendingMutex_);
        pending_.push_back(std::move(write));
        noteChange();
    }
    scheduleRetry();
    return 1;
}

// Returns how many entries from the front are finished with. A lock stops the run and leaves that
// entry and the later ones for another try; an entry that fails for another reason counts as done
// and is dropped, so it cannot block those behind it.
std::size_t DataDBKvPair::runQueued(const std::vector<PendingWrite>& queued)
{
    std::size_t done = 0;
    for (; done < queued.size(); ++done) {
        if (runWrite(queued[done]))
            continue;
        if (lastFailureWasLock()) {
            takeBackLockFailure();
            break;
        }
    }
    return done;
}

bool DataDBKvPair::flushPendingWrites()
{
    std::vector<PendingWrite> queued;
    {
        std::lock_guard lock(pendingMutex_);
        if (pending_.empty())
            return true;
        // A copy, not a swap: pendingFor must go on finding these entries until they are in the
        // file. The mutex is not held while the statements run.
        queued = pending_;
    }
    std::size_t done = 0;
    {
        NoLockWait noWait(*this);
        done = runQueued(queued);
    }
    bool empty = false;
    {
        std::lock_guard lock(pendingMutex_);
        // New entries are pushed at the back, so the first ones are still those just run: with
        // three copied, two done and one added meanwhile, two remain.
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
        empty = pending_.empty();
    }
    // The journal stays until its last entry is dealt with, so a run that ends early leaves it for
    // the next start.
    if (empty && journalKept_) {
        KvJournal::remove(KvJournal::pathFor(dbpath()));
        journalKept_ = false;
    }
    return empty;
}

std::size_t DataDBKvPair::pendingWriteCount() const
{
    std::lock_guard lock(pendingMutex_);
    return pending_.size();
}

// Tells what the queue will make of a key: an entry with its new value, one without a value if it
// will be deleted, or nullopt if the queue does not touch it. It walks back from the newest entry,
// as the last write decides.
std::optional<DataDBKvPair::PendingWrite> DataDBKvPair::pendingFor(
    const std::string& table, const std::string& dataType, const std::string& dataKey) const
{
    std::lock_guard lock(pendingMutex_);
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->table != table || it->dataType != dataType)
            continue;
        if (!it->clear && it->dataKey == dataKey)
            return *it;
        // A queued clear of the key's type (or of its pattern) removes it.
        if (it->clear) {
            const std::string& covered = it->dataKey;
            // The pattern without its percent sign is a prefix: item.% becomes item., which item.7
            // starts with and items.7 does not. This must agree with the condition in runWrite.
            bool pattern = covered == "item.%" || covered == "items.%";
            if (covered.empty() || covered == dataKey
                || (pattern && dataKey.starts_with(covered.substr(0, covered.size() - 1))))
                return PendingWrite { table, dataType, dataKey, std::nullopt };
        }
    }
    return std::nullopt;
}

// Keeps one timer at a time; calls made while it is pending do nothing.
void DataDBKvPair::scheduleRetry()
{
    if (retryScheduled_ || !os::Environment::exists())
        return;
    retryScheduled_ = true;
    // The callback may outlive the store, so it checks this weak pointer before it touches `this`.
    std::weak_ptr<bool> alive = alive_;
    os::Environment::current().runLoop().schedule(kRetrySeconds, [this, alive] {
        if (!alive.lock())
            return;
        // Cleared first, or the scheduleRetry below would return at once and the retries would
        // end.
        retryScheduled_ = false;
        if (!flushPendingWrites())
            scheduleRetry();
    });
}

// An empty key takes the whole type. A clear without an age limit can be queued; expiry by age is
// not.
bool DataDBKvPair::clearDataWithTable(
    const std::string& table, const std::string& dataType, const std::string& dataKey, int seconds)
{
    if (!isKvTable(table) || dataType.empty())
        return false;
    // A clear of every age is a write of its own: queued like one.
    if (seconds <= 0)
        return writeKey({ table, dataType, dataKey, std::nullopt, true }).has_value();
    Where condition(kTypeIs, { dataType });
    if (!dataKey.empty()) {
        bool pattern = dataKey == "item.%" || dataKey == "items.%";
        condition.text += pattern ? " and `DATA_KEY` like ?" : " and `DATA_KEY`=?";
        condition.params.emplace_back(dataKey);
    }
    // With 3600 seconds this takes rows more than an hour old, and also rows dated in the future,
    // which would otherwise not expire until the clock caught up. Both sides are local times in
    // the same text form, so comparing them as text orders them by date.
    condition.text += " and (`DATA_ADDTIME` > datetime('now','localtime')"
                      " or `DATA_ADDTIME` < datetime('now','localtime',?))";
    condition.params.emplace_back("-" + std::to_string(seconds) + " seconds");
    Where remove("delete from " + quoted(table) + " where " + condition.text, condition.params);
    return housekeeping(remove);
}

// Runs a statement that may be skipped: on the main thread a failure gives false and nothing is
// queued, while other threads wait as usual.
bool DataDBKvPair::housekeeping(const Where& statement)
{
    if (!onMainThread())
        return execute(statement).has_value();
    // Expiry never holds up the main thread: with the store held by another
    // program it is left for the next time.
    NoLockWait noWait(*this);
    if (execute(statement))
        return true;
    takeBackLockFailure();
    return false;
}

bool DataDBKvPair::keepItemsWithOnlyNewest(const std::string& table, const std::string& dataType, int maxNewestCount)
{
    if (!isKvTable(table) || dataType.empty())
        return false;
    std::int64_t count = tableRows(table, Where(kTypeIs, { dataType }));
    if (count <= maxNewestCount)
        return true;
    // Deletes the surplus, oldest first: 120 rows with 100 to keep give a limit of 20. ID orders
    // rows of the same second. The type is bound twice, for the delete and for the inner select.
    Where remove("delete from " + quoted(table) + " where `DATA_TYPE`=? and `ID` in (select `ID` from " + quoted(table)
            + " where `DATA_TYPE`=? order by DATA_ADDTIME asc, `ID` asc limit ?)",
        { dataType, dataType, count - maxNewestCount });
    return housekeeping(remove);
}

bool DataDBKvPair::removeInvalidItems(const std::string& table, const std::string& dataType)
{
    if (!isKvTable(table) || dataType.empty())
        return false;
    // Rows dated later than now can remain after the clock is set back; the dated reads pass over
    // them.
    Where remove("delete from " + quoted(table)
            + " where `DATA_TYPE`=? and `DATA_ADDTIME` > datetime(CURRENT_TIMESTAMP, 'localtime')",
        { dataType });
    return housekeeping(remove);
}

DataResultPtr DataDBKvPair::getNewestItemCacheList(
    const std::string& table, const std::string& dataType, int fetchMaxCount)
{
    auto result = DataResult::create();
    if (!isKvTable(table) || dataType.empty())
        return result;
    // The pattern takes single records and leaves out the lists, whose keys start with items.
    Where select("select `DATA_VALUE` from " + quoted(table)
            + " where `DATA_TYPE`=? and DATA_KEY like 'item.%'"
              " and DATA_ADDTIME <= datetime(CURRENT_TIMESTAMP, 'localtime')"
              " order by DATA_ADDTIME desc, `ID` desc limit ?",
        { dataType, std::int64_t { fetchMaxCount } });
    Statement stmt = prepare(select, false);
    // Blobs that are null or cannot be read back are skipped after the limit was applied, so the
    // list may be shorter than fetchMaxCount.
    while (stmt.step() == Step::Row) {
        auto blob = stmt.columnBlob(0);
        if (!blob)
            continue;
        if (auto item = DataItem::fromData(textOf(*blob)))
            result->addItem(item);
    }
    return result;
}

std::int64_t DataDBKvPair::getSizeOfTable(const std::string& table)
{
    if (!isKvTable(table))
        return 0;
    // total() gives a floating-point sum, 0.0 for an empty table where sum() would give NULL.
    // length() counts bytes for blobs but characters for text and numbers, so the result is an
    // estimate.
    Where size("select total(length(`DATA_VALUE`)), count(*) from " + quoted(table));
    Statement stmt = prepare(size, false);
    if (stmt.step() != Step::Row)
        return 0;
    // Each row adds a flat 352: ten rows with 1000 in all give 1000 + 3520 = 4520.
    return static_cast<std::int64_t>(stmt.columnDouble(0)) + stmt.columnInt64(1) * 352;
}

// MARK: - Typed operations

namespace {

// With the debug switches on, each typed access names its store.
void logDataType(const std::string& dataType)
{
    if (os::Environment::exists() && APP_DEBUG_PRINT_DATA_TYPE_NAME())
        os::Environment::current().log().debug("", "DataType: " + dataType);
}

} // namespace

std::int64_t DataDBKvPair::setStrValue(
    const std::string& dataType, const std::string& dataKey, const std::optional<std::string>& dataValue)
{
    logDataType(dataType);
    // No value leaves the stored one as it is; it does not delete it.
    if (!dataValue)
        return 0;
    return setItemValue(TABLE_STR_VALUE_, dataType, dataKey, *dataValue);
}

std::int64_t DataDBKvPair::setIntValue(const std::string& dataType, const std::string& dataKey, int dataValue)
{
    logDataType(dataType);
    return setItemValue(TABLE_INT_VALUE_, dataType, dataKey, std::int64_t { dataValue });
}

std::int64_t DataDBKvPair::setBinValue(
    const std::string& dataType, const std::string& dataKey, const std::optional<Bytes>& dataValue)
{
    logDataType(dataType);
    if (!dataValue)
        return 0;
    return setItemValue(TABLE_BIN_VALUE_, dataType, dataKey, *dataValue);
}

// A missing row and an empty text both read as the empty string; hasStrItem tells them apart.
std::string DataDBKvPair::getStrValue(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    if (dataType.empty() || dataKey.empty())
        return {};
    if (auto queued = pendingFor(TABLE_STR_VALUE_, dataType, dataKey)) {
        // A queued entry without a value is a delete, and the file's older text must not show
        // through.
        auto text = queued->value ? std::get_if<std::string>(&*queued->value) : nullptr;
        return text ? *text : std::string();
    }
    return get_cell(Where(selectValueSql(TABLE_STR_VALUE_), { dataType, dataKey })).value_or("");
}

// Zero stands for a missing row as well as a stored zero; hasIntItem tells them apart.
int DataDBKvPair::getIntValue(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    if (dataType.empty() || dataKey.empty())
        return 0;
    if (auto queued = pendingFor(TABLE_INT_VALUE_, dataType, dataKey)) {
        auto number = queued->value ? std::get_if<std::int64_t>(&*queued->value) : nullptr;
        return number ? static_cast<int>(*number) : 0;
    }
    Where select(selectValueSql(TABLE_INT_VALUE_), { dataType, dataKey });
    Statement stmt = prepare(select, false);
    if (stmt.step() != Step::Row)
        return 0;
    return static_cast<int>(stmt.columnInt64(0));
}

std::optional<DataSQLiteDB::Bytes> DataDBKvPair::getBinValue(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    if (dataType.empty() || dataKey.empty())
        return std::nullopt;
    if (auto queued = pendingFor(TABLE_BIN_VALUE_, dataType, dataKey)) {
        auto bytes = queued->value ? std::get_if<Bytes>(&*queued->value) : nullptr;
        // A queued delete reads as nullopt, like a missing row.
        return bytes ? std::optional<Bytes>(*bytes) : std::nullopt;
    }
    Where select(selectValueSql(TABLE_BIN_VALUE_), { dataType, dataKey });
    Statement stmt = prepare(select, false);
    if (stmt.step() != Step::Row)
        return std::nullopt;
    return stmt.columnBlob(0);
}

int DataDBKvPair::deleteStrValue(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    return removeTypeItem(TABLE_STR_VALUE_, dataType, dataKey);
}

int DataDBKvPair::deleteIntValue(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    return removeTypeItem(TABLE_INT_VALUE_, dataType, dataKey);
}

int DataDBKvPair::deleteBinValue(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    return removeTypeItem(TABLE_BIN_VALUE_, dataType, dataKey);
}

// Takes the same path as deleteStrValue, so the two behave alike; the same holds for the integer
// and blob pairs.
int DataDBKvPair::removeStrItem(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    return removeTypeItem(TABLE_STR_VALUE_, dataType, dataKey);
}

int DataDBKvPair::removeIntItem(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    return removeTypeItem(TABLE_INT_VALUE_, dataType, dataKey);
}

int DataDBKvPair::removeBinItem(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    return removeTypeItem(TABLE_BIN_VALUE_, dataType, dataKey);
}

bool DataDBKvPair::hasStrItem(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    return hasTypeItem(TABLE_STR_VALUE_, dataType, dataKey);
}

bool DataDBKvPair::hasIntItem(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    return hasTypeItem(TABLE_INT_VALUE_, dataType, dataKey);
}

bool DataDBKvPair::hasBinItem(const std::string& dataType, const std::string& dataKey)
{
    logDataType(dataType);
    return hasTypeItem(TABLE_BIN_VALUE_, dataType, dataKey);
}

// Any key of the type will do, records and lists included.
bool DataDBKvPair::hasBinItem(const std::string& dataType)
{
    logDataType(dataType);
    return hasTypeItem(TABLE_BIN_VALUE_, dataType);
}

// Takes every key of the type, whatever its age; clearStrDataType can narrow it by key and age.
int DataDBKvPair::clearStrData(const std::string& dataType)
{
    logDataType(dataType);
    return clearAnyTypeData(TABLE_STR_VALUE_, dataType);
}

int DataDBKvPair::clearIntData(const std::string& dataType)
{
    logDataType(dataType);
    return clearAnyTypeData(TABLE_INT_VALUE_, dataType);
}

int DataDBKvPair::clearBinData(const std::string& dataType)
{
    logDataType(dataType);
    return clearAnyTypeData(TABLE_BIN_VALUE_, dataType);
}

bool DataDBKvPair::clearStrDataType(const std::string& dataType, const std::string& dataKey, int seconds)
{
    logDataType(dataType);
    return clearDataWithTable(TABLE_STR_VALUE_, dataType, dataKey, seconds);
}

bool DataDBKvPair::clearIntDataType(const std::string& dataType, const std::string& dataKey, int seconds)
{
    logDataType(dataType);
    return clearDataWithTable(TABLE_INT_VALUE_, dataType, dataKey, seconds);
}

bool DataDBKvPair::clearBinDataType(const std::string& dataType, const std::string& dataKey, int seconds)
{
    logDataType(dataType);
    return clearDataWithTable(TABLE_BIN_VALUE_, dataType, dataKey, seconds);
}

// MARK: - Record archives

bool DataDBKvPair::saveItemCache(const std::string& dataType, const std::string& dataKey, const DataItemPtr& data)
{
    // Tested before the prefix is added, as item. alone would pass the later test for an empty
    // key.
    if (dataKey.empty() || !data)
        return false;
    // The prefix keeps a record apart from a list of the same key: item.7 and items.7 are two
    // rows. A queued write counts as saved.
    return setBinValue(dataType, "item." + dataKey, bytesOf(data->toData())) > 0;
}

DataItemPtr DataDBKvPair::getItemCache(const std::string& dataType, const std::string& dataKey)
{
    if (dataKey.empty())
        return nullptr;
    auto blob = getBinValue(dataType, "item." + dataKey);
    // The blob stays in a local because textOf only points into it.
    return blob ? DataItem::fromData(textOf(*blob)) : nullptr;
}

int DataDBKvPair::removeItemCache(const std::string& dataType, const std::string& dataKey)
{
    return removeBinItem(dataType, "item." + dataKey);
}

bool DataDBKvPair::saveItemsCache(const std::string& dataType, const std::string& dataKey, const DataResultPtr& data)
{
    if (dataKey.empty() || !data)
        return false;
    return setBinValue(dataType, "items." + dataKey, bytesOf(data->toData())) > 0;
}

DataResultPtr DataDBKvPair::getItemsCache(const std::string& dataType, const std::string& dataKey)
{
    if (dataKey.empty())
        return nullptr;
    auto blob = getBinValue(dataType, "items." + dataKey);
    return blob ? DataResult::fromData(textOf(*blob)) : nullptr;
}

int DataDBKvPair::removeItemsCache(const std::string& dataType, const std::string& dataKey)
{
    return removeBinItem(dataType, "items." + dataKey);
}

bool DataDBKvPair::clearItemDataType(const std::string& dataType, const std::string& dataKey, int seconds)
{
    // An empty key becomes the pattern for all records of the type. clearDataWithTable, runWrite
    // and pendingFor compare its exact spelling, so all must change together. Key 7 with 600
    // seconds clears item.7 once it is over ten minutes old.
    return clearBinDataType(dataType, dataKey.empty() ? "item.%" : "item." + dataKey, seconds);
}

bool DataDBKvPair::clearItemsDataType(const std::string& dataType, const std::string& dataKey, int seconds)
{
    // Works as for records; neither pattern takes the other's rows.
    return clearBinDataType(dataType, dataKey.empty() ? "items.%" : "items." + dataKey, seconds);
}

// MARK: - Blob operations

std::optional<DataSQLiteDB::Bytes> DataDBKvPair::getFirstBinItem(const std::string& dataType)
{
    if (dataType.empty())
        return std::nullopt;
    // Picks the oldest blob of the type without removing it. Rows dated in the future are passed
    // over, and ID settles the order within one second.
    Where select("select `DATA_VALUE` from " + quoted(TABLE_BIN_VALUE_)
            + " where `DATA_TYPE`=? and DATA_ADDTIME <= datetime(CURRENT_TIMESTAMP, 'localtime')"
              " order by DATA_ADDTIME asc, `ID` asc limit 1",
        { dataType });
    Statement stmt = prepare(select, false);
    if (stmt.step() != Step::Row)
        return std::nullopt;
    return stmt.columnBlob(0);
}

std::int64_t DataDBKvPair::getBinSize(const std::string& dataType, const std::string& dataKey)
{
    if (dataType.empty())
        return 0;
    // A null value would make the row's sum NULL and total() would skip the row, so ifnull counts
    // it as 0. ID counts by its digits: ID 12, type msg, key a and 100 bytes give 2 + 3 + 1 + 100
    // = 106.
    Where size("select total(length(`ID`)+length(`DATA_TYPE`)+ifnull(length(`DATA_VALUE`),0)+length(`DATA_KEY`))"
               " from "
            + quoted(TABLE_BIN_VALUE_) + " where " + kTypeIs,
        { dataType });
    if (!dataKey.empty()) {
        size.text += " and `DATA_KEY`=?";
        size.params.emplace_back(dataKey);
    }
    Statement stmt = prepare(size, false);
    if (stmt.step() != Step::Row)
        return 0;
    return static_cast<std::int64_t>(stmt.columnDouble(0));
}

void DataDBKvPair::cleanAllDataWithDataType(const std::string& dataType)
{
    // These are three separate writes, not one transaction, so one can be made while another is
    // queued or fails.
    clearBinData(dataType);
    clearIntData(dataType);
    clearStrData(dataType);
}
