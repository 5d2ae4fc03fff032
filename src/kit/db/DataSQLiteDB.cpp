#include "DataSQLiteDB.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/util/FSManager.h"
#include "platform/os/Clock.h"
#include "platform/os/DateFormatter.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

bool pathExists(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0;
}

// What stands where a database file should be and cannot hold one: a
// folder, or an empty file with no log beside it (whatever it held is
// gone). An empty file with a log is a new database not yet checkpointed.
std::optional<std::string> unusableInPlace(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    if (S_ISDIR(st.st_mode))
        return "a folder is in its place";
    if (!S_ISREG(st.st_mode))
        return "something other than a file is in its place";
    if (st.st_size != 0)
        return std::nullopt;
    struct stat log { };
    if (::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0)
        return std::nullopt;
    return "its file is empty";
}

// SQLite would create the file with 0644; the kit's files are private.
void createPrivateFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

// Only the first request before the library starts takes effect; SQLite
// refuses later ones, which is harmless: every connection is opened without
// its own mutex and guarded by the wrapper's lock.
void configureLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MULTITHREAD); });
}

std::atomic<std::int64_t> fullCheckBytes { DataSQLiteDB::kFullCheckBytes };

constexpr const char* kCompanions[] = { "-journal", "-wal", "-shm" };

bool isLockCode(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

bool isDamageCode(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The UTC time of a kept damaged file's name: "20261214-093000".
std::string stampNow()
{
    double seconds = os::Environment::exists() ? os::Environment::current().clock().wallTime()
                                               : static_cast<double>(std::time(nullptr));
    return os::DateFormatter::format(
        os::DateFormatter::fromMillis(seconds * 1000), "yyyyMMdd-HHmmss", { .rootLocale = true, .utc = true });
}

// Damage loses the user's stored data: it is an error, written by default.
void logDamage(const std::string& message)
{
    if (os::Environment::exists())
        os::Environment::current().log().error(message);
}

// A whole-valued real number binds as an integer ("3.0" is the integer 3).
bool isIntegral(double value)
{
    return std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e18;
}

// The columns of an insert or update: entries with an empty name are left
// out; none when the table or a column name is not a plain name, or no
// column remains.
std::optional<DataSQLiteDB::ValueList> boundColumns(const std::string& table, const DataSQLiteDB::ValueList& data)
{
    if (!DataSQLiteDB::isPlainName(table))
        return std::nullopt;
    DataSQLiteDB::ValueList bound;
    for (const auto& entry : data) {
        if (entry.first.empty())
            continue;
        if (!DataSQLiteDB::isPlainName(entry.first))
            return std::nullopt;
        bound.push_back(entry);
    }
    if (bound.empty())
        return std::nullopt;
    return bound;
}

std::string whereClause(const DataSQLiteDB::Where& where)
{
    return where.empty() ? std::string() : " where " + where.text;
}

} // namespace

// MARK: - Statement

DataSQLiteDB::Statement::Statement(Statement&& other) noexcept
    : db_(other.db_)
    , stmt_(other.stmt_)
    , lock_(std::move(other.lock_))
{
    other.db_ = nullptr;
    other.stmt_ = nullptr;
}

DataSQLiteDB::Statement& DataSQLiteDB::Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        finalize();
        db_ = other.db_;
        stmt_ = other.stmt_;
        lock_ = std::move(other.lock_);
        other.db_ = nullptr;
        other.stmt_ = nullptr;
    }
    return *this;
}

DataSQLiteDB::Statement::~Statement()
{
    finalize();
}

void DataSQLiteDB::Statement::finalize()
{
    if (stmt_)
        db_->recycle(stmt_);
    stmt_ = nullptr;
    db_ = nullptr;
    if (lock_.owns_lock())
        lock_.unlock();
}

DataSQLiteDB::Step DataSQLiteDB::Statement::step()
{
    if (!stmt_)
        return Step::Error;
    if (!sqlite3_stmt_readonly(stmt_))
        db_->noteChange();
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return Step::Row;
    if (rc == SQLITE_DONE)
        return Step::Done;
    db_->noteFailure(rc);
    return Step::Error;
}

int DataSQLiteDB::Statement::columnCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

std::string DataSQLiteDB::Statement::columnName(int index) const
{
    const char* name = stmt_ ? sqlite3_column_name(stmt_, index) : nullptr;
    return name ? name : "";
}

bool DataSQLiteDB::Statement::columnIsNull(int index) const
{
    return !stmt_ || sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

std::string DataSQLiteDB::Statement::columnText(int index) const
{
    if (!stmt_)
        return {};
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    if (!text)
        return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

std::int64_t DataSQLiteDB::Statement::columnInt64(int index) const
{
    return stmt_ ? sqlite3_column_int64(stmt_, index) : 0;
}

double DataSQLiteDB::Statement::columnDouble(int index) const
{
    return stmt_ ? sqlite3_column_double(stmt_, index) : 0.0;
}

std::optional<DataSQLiteDB::Bytes> DataSQLiteDB::Statement::columnBlob(int index) const
{
    if (columnIsNull(index))
        return std::nullopt;
    auto data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, index));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index));
    if (!data)
        return Bytes();
    return Bytes(data, data + size);
}

// MARK: - Opening and closing

DataSQLiteDB::DataSQLiteDB(std::string dbname, int busyTimeoutMs)
    : dbname_(std::move(dbname))
    , dbpath_(FSManager::getDbFullPath(dbname_).value_or(""))
    , busyTimeoutMs_(busyTimeoutMs)
{
    open();
}

DataSQLiteDB::DataSQLiteDB(std::string dbname, std::string dbpath, int busyTimeoutMs)
    : dbname_(std::move(dbname))
    , dbpath_(std::move(dbpath))
    , busyTimeoutMs_(busyTimeoutMs)
{
    open();
}

DataSQLiteDB::DataSQLiteDB(std::string dbname, int busyTimeoutMs, KeptCopyMark mark)
    : dbname_(std::move(dbname))
    , dbpath_(FSManager::getDbFullPath(dbname_).value_or(""))
    , busyTimeoutMs_(busyTimeoutMs)
    , keptCopyMark_(std::move(mark.bytes))
{
    open();
}

DataSQLiteDB::~DataSQLiteDB()
{
    close();
}

void DataSQLiteDB::setFullCheckBytesForTesting(std::int64_t bytes)
{
    fullCheckBytes = bytes;
}

void DataSQLiteDB::open()
{
    configureLibraryOnce();
    std::lock_guard lock(locker_);
    setErrorMessage("");
    if (dbpath_.empty()) {
        setErrorMessage("Open db " + dbname_ + " Error!");
        return;
    }
    isDbNewCreated_ = !pathExists(dbpath_);
    // Nothing usable where the file belongs: set aside and told as damage,
    // so what was lost is said and what comes next is kept.
    if (!isDbNewCreated_) {
        if (auto why = unusableInPlace(dbpath_)) {
            keepAsideAndReopen("Open db " + dbname_ + " Error! " + *why, false);
            return;
        }
    }
    if (!openConnection())
        return;
    std::string reason;
    switch (setUpFile(reason)) {
    case SetUp::Done:
        return;
    case SetUp::Locked:
        // Another connection holds the file; the first statement that finds
        // it free finishes the set-up.
        setUpPending_ = true;
        lastFailureCode_ = SQLITE_BUSY;
        setErrorFromConnection();
        return;
    case SetUp::Damaged:
        keepAsideAndReopen("Open db " + dbname_ + " Error! " + reason, false);
        return;
    }
}

bool DataSQLiteDB::openConnection()
{
    if (!pathExists(dbpath_))
        createPrivateFile(dbpath_);
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(
        dbpath_.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (handle)
            sqlite3_close_v2(handle);
        setErrorMessage("Open db " + dbname_ + " Error!");
        return false;
    }
    activeBusyTimeoutMs_ = busyTimeoutMs_;
    sqlite3_busy_handler(handle, &DataSQLiteDB::waitForLock, this);
    if (secureDelete_)
        sqlite3_exec(handle, "PRAGMA secure_delete=ON", nullptr, nullptr, nullptr);
    handler_ = handle;
    return true;
}

DataSQLiteDB::SetUp DataSQLiteDB::setUpFile(std::string& reason)
{
    // Switching to the write-ahead log reads the header, so a file that is
    // no database at all shows here. A file the log cannot be used for (a
    // read-only one) keeps its journal.
    int rc = sqlite3_exec(handler_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (isLockCode(rc))
        return SetUp::Locked;
    if (isDamageCode(rc)) {
        reason = sqlite3_errmsg(handler_);
        return SetUp::Damaged;
    }
    sqlite3_exec(handler_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);

    struct stat st { };
    std::int64_t size = ::stat(dbpath_.c_str(), &st) == 0 ? st.st_size : 0;
    if (::stat((dbpath_ + "-wal").c_str(), &st) == 0)
        size += st.st_size;
    const char* check = size <= fullCheckBytes.load() ? "PRAGMA quick_check" : "PRAGMA quick_check(sqlite_master)";
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(handler_, check, -1, &stmt, nullptr);
    std::string verdict = "ok";
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            verdict = text ? text : "";
        }
    }
    sqlite3_finalize(stmt);
    if (isLockCode(rc))
        return SetUp::Locked;
    if (isDamageCode(rc)) {
        reason = sqlite3_errmsg(handler_);
        return SetUp::Damaged;
    }
    if (rc == SQLITE_ROW && verdict != "ok") {
        reason = "database disk image is malformed (" + verdict + ")";
        return SetUp::Damaged;
    }
    return SetUp::Done;
}

bool DataSQLiteDB::ensureSetUp()
{
    if (!setUpPending_ || reopening_)
        return true;
    std::string reason;
    // The file was held by another program when it opened. On the main
    // thread its set-up is only tried, never waited for: the main thread
    // paints, and what needs the file says so and asks again.
    const bool onMainThread = os::Environment::exists() && os::Environment::current().runLoop().isMainThread();
    if (onMainThread)
        activeBusyTimeoutMs_ = 0;
    SetUp done = setUpFile(reason);
    if (onMainThread)
        activeBusyTimeoutMs_ = busyTimeoutMs_;
    switch (done) {
    case SetUp::Locked:
        lastFailureCode_ = SQLITE_BUSY;
        ++failures_;
        setErrorFromConnection();
        return false;
    case SetUp::Damaged:
        setUpPending_ = false;
        keepAsideAndReopen("Open db " + dbname_ + " Error! " + reason, true);
        return handler_ != nullptr;
    case SetUp::Done:
        break;
    }
    setUpPending_ = false;
    reopening_ = true;
    fileDidOpen();
    reopening_ = false;
    return true;
}

bool DataSQLiteDB::finishOpening()
{
    std::lock_guard lock(locker_);
    return handler_ && ensureSetUp();
}

bool DataSQLiteDB::isWaitingForLock() const
{
    std::lock_guard lock(locker_);
    return setUpPending_;
}

bool DataSQLiteDB::lastFailureWasLock() const
{
    return isLockCode(lastFailureCode_.load());
}

std::string DataSQLiteDB::damagedFilePath() const
{
    std::lock_guard lock(locker_);
    return damagedFilePath_;
}

void DataSQLiteDB::keepAsideAndReopen(const std::string& reason, bool runHook)
{
    // Statements still held by a caller keep the old connection alive (it
    // closes when the last one is finalized); they no longer reach the file.
    finalizeCached();
    if (handler_)
        sqlite3_close_v2(handler_);
    handler_ = nullptr;
    noteChange();
    std::string kept = keptFilePath();
    bool moved = std::rename(dbpath_.c_str(), kept.c_str()) == 0;
    for (const char* suffix : kCompanions) {
        std::string from = dbpath_ + suffix;
        if (pathExists(from))
            std::rename(from.c_str(), (kept + suffix).c_str());
    }
    damagedFilePath_ = moved ? kept : std::string();
    pruneKeptFiles();
    logDamage("database " + dbname_ + " is damaged (" + reason + "); "
        + (moved ? "kept as " + kept : std::string("it could not be moved aside")) + "; a fresh file replaces it");
    setUpPending_ = false;
    isDbNewCreated_ = true;
    setErrorMessage(reason);
    if (!moved || !openConnection())
        return;
    std::string ignored;
    if (setUpFile(ignored) == SetUp::Locked)
        setUpPending_ = true;
    if (runHook && !setUpPending_) {
        reopening_ = true;
        fileDidOpen();
        reopening_ = false;
    }
}

std::string DataSQLiteDB::keptFilePath() const
{
    std::string base = dbpath_ + ".damaged-" + stampNow();
    auto taken = [](const std::string& name) {
        if (pathExists(name))
            return true;
        for (const char* suffix : kCompanions)
            if (pathExists(name + suffix))
                return true;
        return false;
    };
    std::string name = base;
    for (int n = 2; taken(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

void DataSQLiteDB::pruneKeptFiles() const
{
    auto slash = dbpath_.rfind('/');
    std::string folder = slash == std::string::npos ? "." : dbpath_.substr(0, slash);
    std::string prefix = (slash == std::string::npos ? dbpath_ : dbpath_.substr(slash + 1)) + ".damaged";
    // (time, number) of each kept file; an unnumbered name of an older
    // version sorts first.
    std::vector<std::tuple<std::string, long, std::string>> kept;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string_view name = entry->d_name;
            if (name.substr(0, prefix.size()) != prefix)
                continue;
            if (std::any_of(std::begin(kCompanions), std::end(kCompanions),
                    [&](const char* suffix) { return endsWith(name, suffix); }))
                continue;
            std::string_view rest = name.substr(prefix.size());
            std::string stamp;
            long number = 0;
            if (!rest.empty()) {
                if (rest.front() != '-')
                    continue;
                rest.remove_prefix(1);
                stamp = std::string(rest.substr(0, 15));
                rest.remove_prefix(std::min<std::size_t>(15, rest.size()));
                number = 1;
                if (!rest.empty())
                    number = std::strtol(std::string(rest.substr(1)).c_str(), nullptr, 10);
            }
            kept.emplace_back(stamp, number, folder + "/" + std::string(name));
        }
        ::closedir(dir);
    }
    if (kept.size() <= static_cast<std::size_t>(kKeptDamagedFiles))
        return;
    std::sort(kept.begin(), kept.end());
    // The oldest copy that holds the mark stays, unless a newer one that
    // holds it stays anyway.
    std::size_t spared = kept.size();
    if (!keptCopyMark_.empty()) {
        for (std::size_t i = 0; i < kept.size() && spared == kept.size(); ++i)
            if (holdsMark(std::get<2>(kept[i])))
                spared = i;
    }
    for (std::size_t i = 0; i + kKeptDamagedFiles < kept.size(); ++i) {
        if (i == spared)
            continue;
        const std::string& path = std::get<2>(kept[i]);
        std::remove(path.c_str());
        for (const char* suffix : kCompanions)
            std::remove((path + suffix).c_str());
    }
}

bool DataSQLiteDB::holdsMark(const std::string& path) const
{
    // Read as bytes: a damaged copy may not open as a database at all.
    for (const std::string& file : { path, path + "-wal" }) {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (!in)
            continue;
        std::string window;
        char buffer[1 << 16];
        bool found = false;
        std::size_t read = 0;
        while (!found && (read = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
            // The last bytes of the previous block go first, so a mark that
            // spans two blocks is found.
            std::size_t keep = std::min(window.size(), keptCopyMark_.size() - 1);
            window.erase(0, window.size() - keep);
            window.append(buffer, read);
            found = window.find(keptCopyMark_) != std::string::npos;
        }
        std::fclose(in);
        if (found)
            return true;
    }
    return false;
}

void DataSQLiteDB::noteFailure(int rc)
{
    ++failures_;
    lastFailureCode_ = rc;
    setErrorFromConnection();
    if (isDamageCode(rc) && !reopening_)
        keepAsideAndReopen("Db " + dbname_ + " Error! " + getErrorMessage(), true);
    // A full disk fails the write and keeps the file as it was: the user is
    // told, from the main run loop, whichever thread wrote.
    const bool full = (rc & 0xff) == SQLITE_FULL
        || ((rc & 0xff) == SQLITE_IOERR && handler_ && sqlite3_system_errno(handler_) == ENOSPC);
    if (full && os::Environment::exists())
        os::Environment::current().runLoop().post([] {
            if (os::Environment::exists())
                os::Environment::current().notificationCenter().post(kStoreFullNotify);
        });
}

bool DataSQLiteDB::isOpen() const
{
    std::lock_guard lock(locker_);
    return handler_ != nullptr;
}

void DataSQLiteDB::setBusyTimeout(int milliseconds)
{
    std::lock_guard lock(locker_);
    busyTimeoutMs_ = milliseconds;
    activeBusyTimeoutMs_ = milliseconds;
}

DataSQLiteDB::NoLockWait::NoLockWait(DataSQLiteDB& db)
    : db_(db)
    , lock_(db.locker_)
    , saved_(db.activeBusyTimeoutMs_.load())
{
    db_.activeBusyTimeoutMs_ = 0;
}

DataSQLiteDB::NoLockWait::~NoLockWait()
{
    db_.activeBusyTimeoutMs_ = saved_;
}

void DataSQLiteDB::takeBackLockFailure()
{
    if (lastFailureWasLock() && failures_.load() > 0)
        --failures_;
}

int DataSQLiteDB::busyTimeout() const
{
    std::lock_guard lock(locker_);
    return busyTimeoutMs_;
}

int DataSQLiteDB::waitForLock(void* db, int count)
{
    // SQLite's own busy time-out, counted: waits of growing length until the
    // time-out has passed.
    static constexpr int kDelays[] = { 1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100 };
    static constexpr int kLast = static_cast<int>(std::size(kDelays)) - 1;
    auto* self = static_cast<DataSQLiteDB*>(db);
    int timeout = self->activeBusyTimeoutMs_.load();
    if (timeout <= 0)
        return 0;
    if (count == 0)
        ++self->lockWaits_;
    int delay = kDelays[std::min(count, kLast)];
    int prior = 0;
    for (int i = 0; i < std::min(count, kLast); ++i)
        prior += kDelays[i];
    if (count > kLast)
        prior += kDelays[kLast] * (count - kLast);
    if (prior + delay > timeout)
        delay = timeout - prior;
    if (delay <= 0)
        return 0;
    sqlite3_sleep(delay);
    return 1;
}

void DataSQLiteDB::setSecureDelete(bool on)
{
    std::lock_guard lock(locker_);
    secureDelete_ = on;
    if (handler_)
        sqlite3_exec(handler_, on ? "PRAGMA secure_delete=ON" : "PRAGMA secure_delete=OFF", nullptr, nullptr, nullptr);
}

bool DataSQLiteDB::checkpoint()
{
    return execSQL("PRAGMA wal_checkpoint(TRUNCATE)");
}

void DataSQLiteDB::close()
{
    std::lock_guard lock(locker_);
    finalizeCached();
    if (handler_)
        sqlite3_close_v2(handler_);
    handler_ = nullptr;
}

void DataSQLiteDB::recycle(sqlite3_stmt* stmt)
{
    // Resetting also ends the statement's read of the file.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    constexpr std::size_t kMaxCachedStatements = 64;
    // A statement of a connection replaced meanwhile (a damaged file) goes.
    if (!handler_ || sqlite3_db_handle(stmt) != handler_ || statementCache_.size() >= kMaxCachedStatements) {
        sqlite3_finalize(stmt);
        return;
    }
    auto [it, inserted] = statementCache_.try_emplace(sqlite3_sql(stmt), stmt);
    if (!inserted)
        sqlite3_finalize(stmt);
}

void DataSQLiteDB::finalizeCached()
{
    for (auto& entry : statementCache_)
        sqlite3_finalize(entry.second);
    statementCache_.clear();
}

// MARK: - Errors

std::string DataSQLiteDB::getErrorMessage() const
{
    std::lock_guard lock(errorLocker_);
    return errorMessage_;
}

void DataSQLiteDB::setErrorMessage(const std::string& message)
{
    std::lock_guard lock(errorLocker_);
    errorMessage_ = message;
}

void DataSQLiteDB::setErrorCString(const char* message)
{
    setErrorMessage(message ? message : "");
}

void DataSQLiteDB::setErrorFromConnection()
{
    setErrorCString(handler_ ? sqlite3_errmsg(handler_) : nullptr);
}

bool DataSQLiteDB::isPlainName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// MARK: - Statements

bool DataSQLiteDB::execSQL(const std::string& sql)
{
    if (sql.empty())
        return false;
    std::lock_guard lock(locker_);
    if (!handler_ || !ensureSetUp())
        return false;
    noteChange();
    char* message = nullptr;
    int rc = sqlite3_exec(handler_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(handler_);
        noteFailure(rc);
        if (handler_ && !isDamageCode(rc))
            setErrorMessage(text);
    }
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

std::optional<DataSQLiteDB::Changes> DataSQLiteDB::execute(const Where& statement)
{
    Statement stmt = prepare(statement, false);
    if (!stmt)
        return std::nullopt;
    sqlite3_set_last_insert_rowid(handler_, 0);
    if (stmt.step() == Step::Error)
        return std::nullopt;
    return Changes { sqlite3_changes64(handler_), sqlite3_last_insert_rowid(handler_) };
}

DataSQLiteDB::Statement DataSQLiteDB::query(const Where& statement)
{
    return prepare(statement, true);
}

DataSQLiteDB::Statement DataSQLiteDB::prepare(const Where& statement, bool copyValues)
{
    Statement result;
    if (statement.text.empty())
        return result;
    std::unique_lock lock(locker_);
    if (!handler_ || !ensureSetUp())
        return result;
    sqlite3_stmt* stmt = nullptr;
    if (auto cached = statementCache_.find(std::string_view(statement.text)); cached != statementCache_.end()) {
        stmt = cached->second;
        statementCache_.erase(cached);
    } else if (int rc = sqlite3_prepare_v2(
                   handler_, statement.text.c_str(), static_cast<int>(statement.text.size()), &stmt, nullptr);
               rc != SQLITE_OK || !stmt) {
        if (stmt)
            sqlite3_finalize(stmt);
        noteFailure(rc == SQLITE_OK ? SQLITE_MISUSE : rc);
        return result;
    }
    result.db_ = this;
    result.stmt_ = stmt;
    result.lock_ = std::move(lock);
    if (!bindValues(result, statement.params, 1, copyValues))
        result.finalize();
    return result;
}

void DataSQLiteDB::sqliteFinalizeAndUnlock(Statement& statement)
{
    statement.finalize();
}

bool DataSQLiteDB::bindValue(Statement& statement, int index, const Value& value, bool copyValues)
{
    sqlite3_stmt* stmt = statement.stmt_;
    auto lifetime = copyValues ? SQLITE_TRANSIENT : SQLITE_STATIC;
    int rc = SQLITE_MISUSE;
    if (auto text = std::get_if<std::string>(&value))
        rc = sqlite3_bind_text64(stmt, index, text->data(), text->size(), lifetime, SQLITE_UTF8);
    else if (auto bytes = std::get_if<Bytes>(&value))
        // An empty block has no storage; it must not turn into NULL.
        rc = bytes->empty() ? sqlite3_bind_zeroblob(stmt, index, 0)
                            : sqlite3_bind_blob64(stmt, index, bytes->data(), bytes->size(), lifetime);
    else if (auto number = std::get_if<std::int64_t>(&value))
        rc = sqlite3_bind_int64(stmt, index, *number);
    else if (auto real = std::get_if<double>(&value))
        rc = isIntegral(*real) ? sqlite3_bind_int64(stmt, index, static_cast<std::int64_t>(*real))
                               : sqlite3_bind_double(stmt, index, *real);
    if (rc != SQLITE_OK) {
        ++failures_;
        setErrorFromConnection();
        return false;
    }
    return true;
}

bool DataSQLiteDB::bindValues(Statement& statement, const std::vector<Value>& values, int first, bool copyValues)
{
    if (!statement)
        return false;
    int index = first;
    for (const auto& value : values) {
        if (!bindValue(statement, index++, value, copyValues))
            return false;
    }
    return true;
}

bool DataSQLiteDB::bind(Statement& statement, const ValueList& data, int first)
{
    if (!statement || data.empty())
        return false;
    int index = first;
    for (const auto& entry : data) {
        if (!bindValue(statement, index++, entry.second, true))
            return false;
    }
    return true;
}

bool DataSQLiteDB::bind(Statement& statement, const std::vector<Value>& values, int first)
{
    return bindValues(statement, values, first, true);
}

std::optional<std::vector<DataSQLiteDB::Row>> DataSQLiteDB::readRows(Statement& statement)
{
    if (!statement)
        return std::nullopt;
    std::vector<Row> rows;
    std::vector<std::string> names;
    for (;;) {
        Step step = statement.step();
        if (step == Step::Done)
            return rows;
        if (step == Step::Error)
            return std::nullopt;
        if (names.empty()) {
            for (int i = 0, n = statement.columnCount(); i < n; ++i)
                names.push_back(statement.columnName(i));
        }
        Row row;
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
            row[names[i]] = statement.columnText(i);
        rows.push_back(std::move(row));
    }
}

std::optional<std::vector<DataSQLiteDB::Row>> DataSQLiteDB::get_all(const Where& statement)
{
    Statement stmt = prepare(statement, false);
    return readRows(stmt);
}

std::optional<DataSQLiteDB::Row> DataSQLiteDB::get_one(const Where& statement)
{
    Statement stmt = prepare(statement, false);
    if (!stmt)
        return std::nullopt;
    Row row;
    Step step = stmt.step();
    if (step == Step::Error)
        return std::nullopt;
    if (step == Step::Row) {
        for (int i = 0, n = stmt.columnCount(); i < n; ++i)
            row[stmt.columnName(i)] = stmt.columnText(i);
    }
    return row;
}

std::optional<std::string> DataSQLiteDB::get_cell(const Where& statement)
{
    Statement stmt = prepare(statement, false);
    if (!stmt || stmt.step() != Step::Row)
        return std::nullopt;
    return stmt.columnText(0);
}

// MARK: - Statements built from a table name

std::optional<std::vector<DataSQLiteDB::Row>> DataSQLiteDB::queryRows(
    const std::string& table, const Where& whereParam, const std::string& orderBy)
{
    if (!isPlainName(table))
        return std::nullopt;
    std::string sql = "select * from `" + table + "`" + whereClause(whereParam);
    if (!orderBy.empty())
        sql += " order by " + orderBy;
    return get_all(Where(std::move(sql), whereParam.params));
}

DataResultPtr DataSQLiteDB::queryStruct(const std::string& table, const Where& whereParam, const std::string& orderBy)
{
    if (!isPlainName(table))
        return nullptr;
    Where select("select * from `" + table + "`" + whereClause(whereParam), whereParam.params);
    if (!orderBy.empty())
        select.text += " order by " + orderBy;
    Statement stmt = prepare(select, false);
    if (!stmt)
        return nullptr;
    auto result = DataResult::create();
    std::vector<std::string> names;
    for (;;) {
        Step step = stmt.step();
        if (step == Step::Done)
            return result;
        if (step == Step::Error)
            return nullptr;
        if (names.empty()) {
            for (int i = 0, n = stmt.columnCount(); i < n; ++i)
                names.push_back(stmt.columnName(i));
        }
        auto item = DataItem::create();
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
            item->setString(stmt.columnText(i), names[i]);
        result->addItem(item);
    }
}

std::int64_t DataSQLiteDB::insert(const std::string& table, const ValueList& data)
{
    auto bound = boundColumns(table, data);
    if (!bound)
        return 0;
    std::string columns;
    std::string places;
    for (const auto& entry : *bound) {
        columns += (columns.empty() ? "`" : ",`") + entry.first + "`";
        places += places.empty() ? "?" : ",?";
    }
    Statement stmt = query(Where("insert into `" + table + "`(" + columns + ") values (" + places + ")"));
    if (!bind(stmt, *bound) || stmt.step() != Step::Done)
        return 0;
    return sqlite3_last_insert_rowid(handler_);
}

int DataSQLiteDB::update(const std::string& table, const ValueList& data, const Where& whereParam)
{
    auto bound = boundColumns(table, data);
    if (!bound)
        return 0;
    std::string sets;
    for (const auto& entry : *bound)
        sets += (sets.empty() ? "`" : ",`") + entry.first + "`=?";
    Statement stmt = query(Where("update `" + table + "` set " + sets + whereClause(whereParam)));
    if (!bind(stmt, *bound) || !bind(stmt, whereParam.params, static_cast<int>(bound->size()) + 1)
        || stmt.step() != Step::Done)
        return 0;
    return sqlite3_changes(handler_);
}

int DataSQLiteDB::deleteWhereParam(const std::string& table, const Where& whereParam)
{
    if (!isPlainName(table))
        return 0;
    auto changes = execute(Where("delete from `" + table + "`" + whereClause(whereParam), whereParam.params));
    return changes ? static_cast<int>(changes->rows) : 0;
}

std::int64_t DataSQLiteDB::tableRows(const std::string& table, const Where& whereParam)
{
    if (!isPlainName(table))
        return 0;
    Where count("select count(*) from `" + table + "`" + whereClause(whereParam), whereParam.params);
    Statement stmt = prepare(count, false);
    if (!stmt || stmt.step() != Step::Row)
        return 0;
    return stmt.columnInt64(0);
}

bool DataSQLiteDB::hasTable(const std::string& table)
{
    if (table.empty())
        return false;
    return tableRows("sqlite_master", Where("`type`='table' and `name`=?", { table })) > 0;
}

void DataSQLiteDB::truncateTable(const std::string& table)
{
    if (!isPlainName(table))
        return;
    execute(Where("DELETE FROM `" + table + "`"));
    // Only tables with AUTOINCREMENT keep a sequence row.
    if (hasTable("sqlite_sequence"))
        execute(Where("UPDATE sqlite_sequence SET seq=0 WHERE name=?", { table }));
}

bool DataSQLiteDB::compressDB()
{
    return execSQL("VACUUM");
}

bool DataSQLiteDB::begin()
{
    return execSQL("BEGIN IMMEDIATE");
}

bool DataSQLiteDB::commit()
{
    return execSQL("COMMIT");
}

bool DataSQLiteDB::rollback()
{
    return execSQL("ROLLBACK");
}
