#pragma once

#include "kit/data/model/DataValue.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite database file of the kit. Every statement runs under the
// connection's own lock, so any thread may use the object; a statement handed
// out by `query` keeps that lock until it is finalized. A statement that meets
// another connection's write waits for it (the busy time-out) instead of
// failing. Values always travel as bound parameters: only table names (plain
// identifiers) and the callers' constant condition texts go into SQL text.
//
// Files run with a write-ahead log and `synchronous=NORMAL`: a committed
// write survives a crash of the app; only a power loss or an operating-system
// crash may lose the last transactions before the log reaches the disk.
// Readers never wait for a writer.
//
// A damaged file (found by the integrity check at the open, or by any
// statement that meets SQLITE_CORRUPT or SQLITE_NOTADB) is kept beside the
// path under a name with the time, the newest few of them (and the oldest
// that holds the database's mark, see KeptCopyMark), and a fresh file takes
// its place; the damage is logged once, as an error.
class DataSQLiteDB {
public:
    using Bytes = DataBytes;
    // A value bound to one parameter: text, blob, whole number or real number.
    using Value = std::variant<std::string, Bytes, std::int64_t, double>;
    // Column names and values of an insert or update, bound in this order.
    using ValueList = std::vector<std::pair<std::string, Value>>;
    // Each column of a result row read as text ("" for NULL).
    using Row = std::map<std::string, std::string>;

    // A condition (or any statement) text with `?` places, and their values.
    struct Where {
        Where() = default;
        Where(const char* text)
            : text(text)
        {
        }
        Where(std::string text, std::vector<Value> params = {})
            : text(std::move(text))
            , params(std::move(params))
        {
        }
        bool empty() const { return text.empty(); }

        std::string text;
        std::vector<Value> params;
    };

    static constexpr int kBusyTimeoutMs = 10000;
    // Damaged files kept beside a database; older ones are deleted, except
    // the oldest that holds the database's mark.
    static constexpr int kKeptDamagedFiles = 3;
    // Files up to this size get a full integrity check when they open (about
    // 7 ms a megabyte); a larger one has its schema checked, so it opens in
    // bounded time, and damage in its tables is found by the statement that
    // meets it.
    static constexpr std::int64_t kFullCheckBytes = 16 << 20;

    enum class Step { Row, Done, Error };

    // A prepared statement that holds the connection's lock until it is
    // finalized (explicitly or when it goes out of scope), on the thread
    // that prepared it.
    class Statement {
    public:
        Statement() = default;
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&& other) noexcept;
        ~Statement();

        explicit operator bool() const { return stmt_ != nullptr; }

        // One step; an error is recorded as the database's error text.
        Step step();
        int columnCount() const;
        std::string columnName(int index) const;
        bool columnIsNull(int index) const;
        // The column as UTF-8 text; "" for NULL.
        std::string columnText(int index) const;
        std::int64_t columnInt64(int index) const;
        double columnDouble(int index) const;
        // The column's bytes; none for NULL.
        std::optional<Bytes> columnBlob(int index) const;

    private:
        friend class DataSQLiteDB;
        void finalize();

        DataSQLiteDB* db_ = nullptr;
        sqlite3_stmt* stmt_ = nullptr;
        std::unique_lock<std::recursive_mutex> lock_;
    };

    // Opens (creating when missing) the kit's database file of that name: the
    // core database under the documents folder, the others in the data folder
    // under the caches folder. The object exists also when the open failed;
    // it then has no connection and every operation reports failure.
    // Posted on the main run loop when a write fails for want of room (the
    // disk or the database's own bound is full); what the file held stays.
    static constexpr const char* kStoreFullNotify = "DataStoreFullNotify";

    explicit DataSQLiteDB(std::string dbname, int busyTimeoutMs = kBusyTimeoutMs);
    // The same with the file at `dbpath`.
    DataSQLiteDB(std::string dbname, std::string dbpath, int busyTimeoutMs = kBusyTimeoutMs);
    virtual ~DataSQLiteDB();
    DataSQLiteDB(const DataSQLiteDB&) = delete;
    DataSQLiteDB& operator=(const DataSQLiteDB&) = delete;

    const std::string& dbname() const { return dbname_; }
    const std::string& dbpath() const { return dbpath_; }
    bool isOpen() const;
    // No file existed at the path before the open.
    bool isDbNewCreated() const { return isDbNewCreated_; }
    // The file at the path was not a readable database; it was kept beside
    // the new one under this name ("" when nothing was moved): the path, then
    // ".damaged-" and the UTC time ("20261214-093000"), then "-2", "-3"...
    // when that name is taken.
    std::string damagedFilePath() const;
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const;
    // Statements that met another connection's lock and waited for it (with
    // a busy time-out above 0); a statement that fails at once is not counted.
    std::uint64_t lockWaitCount() const { return lockWaits_.load(); }
    // Zeroes deleted content in the file, so a value replaced or deleted does
    // not linger in free space.
    void setSecureDelete(bool on);

    // Another connection held a lock past the busy time-out while the file
    // was opening: its set-up (journal, integrity check, tables) is still to
    // do, and every statement tries it first.
    bool isWaitingForLock() const;
    // Finishes a set-up left waiting for a lock (waiting up to the busy
    // time-out, except on the main thread, which only tries); YES when the
    // file is set up.
    bool finishOpening();
    // Statements that failed since the open, for any reason. A reader that
    // must tell "not stored" from "could not read" compares two counts.
    std::uint64_t failureCount() const { return failures_.load(); }
    // Statements that may have changed what the file holds since the open
    // (every statement that writes, every statement text run whole, a fresh
    // file in place of a damaged one). A reader that keeps what it read
    // compares two counts to know whether to read again.
    std::uint64_t changeCount() const { return changes_.load(); }
    // The last failure was a lock held past the busy time-out.
    bool lastFailureWasLock() const;
    // Copies the write-ahead log into the file and empties the log.
    bool checkpoint();

    // Runs a statement text (several statements may be separated by ";").
    bool execSQL(const std::string& sql);
    struct Changes {
        std::int64_t rows = 0; // rows changed by the statement
        std::int64_t insertedRowId = 0; // the new row's id when it inserted one, else 0
    };
    // Runs one statement with bound values; none on failure.
    std::optional<Changes> execute(const Where& statement);

    // Prepares one statement and binds (copies) `statement.params`; an empty
    // statement on failure.
    Statement query(const Where& statement);
    void sqliteFinalizeAndUnlock(Statement& statement);
    // Binds the values in order to parameters `first`, `first + 1`, ...
    bool bind(Statement& statement, const ValueList& data, int first = 1);
    bool bind(Statement& statement, const std::vector<Value>& values, int first = 1);

    std::optional<std::vector<Row>> get_all(const Where& statement);
    // The first row; an empty row when there is none.
    std::optional<Row> get_one(const Where& statement);
    // The first column of the first row as text; none without a row.
    std::optional<std::string> get_cell(const Where& statement);

    // The rows of `table` matching the condition, each column as text.
    std::optional<std::vector<Row>> queryRows(
        const std::string& table, const Where& whereParam, const std::string& orderBy);
    // The same rows as records (each column set as text) in a reply.
    DataResultPtr queryStruct(const std::string& table, const Where& whereParam, const std::string& orderBy);
    // The new row's id; 0 on failure.
    std::int64_t insert(const std::string& table, const ValueList& data);
    // The number of changed rows; 0 on failure.
    int update(const std::string& table, const ValueList& data, const Where& whereParam);
    // The number of deleted rows; 0 on failure.
    int deleteWhereParam(const std::string& table, const Where& whereParam);
    // The number of matching rows; 0 on failure.
    std::int64_t tableRows(const std::string& table, const Where& whereParam);
    bool hasTable(const std::string& table);
    void truncateTable(const std::string& table);
    bool compressDB();

    // Write transactions take the write lock at once (BEGIN IMMEDIATE).
    bool begin();
    bool commit();
    bool rollback();
    void close();

    std::string getErrorMessage() const;
    void setErrorMessage(const std::string& message);
    void setErrorCString(const char* message);

    // A table name safe to place into SQL text: letters, digits and "_".
    static bool isPlainName(const std::string& name);

    // Opens with this limit of the full check (see kFullCheckBytes).
    static void setFullCheckBytesForTesting(std::int64_t bytes);

protected:
    // Bytes that only a file holding what the user would miss most (a
    // signed-in session) contains: among the damaged copies past the newest
    // few, the oldest holding them is kept too, so repeated damage to files
    // that held nothing cannot push it out.
    struct KeptCopyMark {
        std::string bytes;
    };
    DataSQLiteDB(std::string dbname, int busyTimeoutMs, KeptCopyMark mark);

    // For its scope, statements fail at once on another connection's lock
    // instead of waiting for it; the connection is held by this thread
    // meanwhile.
    class NoLockWait {
    public:
        explicit NoLockWait(DataSQLiteDB& db);
        ~NoLockWait();
        NoLockWait(const NoLockWait&) = delete;
        NoLockWait& operator=(const NoLockWait&) = delete;

    private:
        DataSQLiteDB& db_;
        std::unique_lock<std::recursive_mutex> lock_;
        int saved_;
    };
    // A statement that met a lock but will be run again later is not a
    // failure: it leaves the failure count as it was.
    void takeBackLockFailure();
    // What the file holds may have changed (see changeCount).
    void noteChange() { ++changes_; }

    // As `query`; with `copyValues` false the values must outlive the statement.
    Statement prepare(const Where& statement, bool copyValues);
    // Runs after the file was set up late (a lock was held at the open) or a
    // fresh file replaced a damaged one while in use: subclasses create what
    // the file lacks. Not run by the constructor.
    virtual void fileDidOpen() { }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    enum class SetUp { Done, Locked, Damaged };

    void open();
    bool openConnection();
    // Write-ahead log, sync level and the integrity check; the reason when
    // the file is damaged.
    SetUp setUpFile(std::string& reason);
    // The pending set-up, when there is one; NO while the lock is still held.
    bool ensureSetUp();
    // Moves the damaged file (and its log) aside and opens a fresh one.
    void keepAsideAndReopen(const std::string& reason, bool runHook);
    std::string keptFilePath() const;
    void pruneKeptFiles() const;
    // The kept copy (or its log) holds the mark.
    bool holdsMark(const std::string& path) const;
    static int waitForLock(void* db, int count);
    // Records a failed statement; damage replaces the file.
    void noteFailure(int rc);
    void setErrorFromConnection();
    bool bindValues(Statement& statement, const std::vector<Value>& values, int first, bool copyValues);
    bool bindValue(Statement& statement, int index, const Value& value, bool copyValues);
    std::optional<std::vector<Row>> readRows(Statement& statement);
    void recycle(sqlite3_stmt* stmt);
    void finalizeCached();

    sqlite3* handler_ = nullptr;
    std::string dbname_;
    std::string dbpath_;
    std::string damagedFilePath_;
    bool isDbNewCreated_ = false;
    int busyTimeoutMs_ = kBusyTimeoutMs;
    std::atomic<int> activeBusyTimeoutMs_ { kBusyTimeoutMs };
    std::atomic<std::uint64_t> lockWaits_ { 0 };
    std::string keptCopyMark_;
    bool secureDelete_ = false;
    bool setUpPending_ = false;
    bool reopening_ = false;
    std::atomic<std::uint64_t> failures_ { 0 };
    std::atomic<std::uint64_t> changes_ { 0 };
    std::atomic<int> lastFailureCode_ { 0 };
    mutable std::recursive_mutex locker_;
    mutable std::mutex errorLocker_;
    std::string errorMessage_;
    // Prepared statements kept for reuse, by their text; a statement in use
    // is taken out, so nested uses of one text each get their own.
    std::unordered_map<std::string, sqlite3_stmt*, NameHash, std::equal_to<>> statementCache_;
};
