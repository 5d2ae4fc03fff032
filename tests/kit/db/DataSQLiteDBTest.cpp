/*
 * Runs DataSQLiteDB against real files in temporary folders and checks what it answers on success,
 * failure, lock and damage. The plain fixture opens one database with a table T and covers
 * statements, value binding, transactions and the hold a statement keeps on the connection.
 * Separate tests cover the open itself: missing folders, junk files, the write-ahead log and a
 * killed process. The lock tests put a second raw SQLite connection in the way and count lock
 * waits through a replaced file-system layer, which must be registered before the connections
 * open. The damage tests write a file, close it, overwrite bytes and open it again, so each step
 * depends on the one before having released the file.
 */
#include "kit/db/DataSQLiteDB.h"

#include "kit/db/DataDBKvPair.h"
#include "platform/os/Log.h"
#include "support/EnvironmentTest.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testing_support::TempDir;

namespace {

// Gives each test an open database in its own folder. dir_ is declared before db_ because db_
// builds its path from it, and since members are destroyed in reverse order the database closes
// while the folder object still exists.
class DataSQLiteDBTest : public ::testing::Test {
protected:
    // The member initialisers run before this body, so db_ is already open here. Column V has no
    // declared type on purpose of the binding test: SQLite then applies no affinity and keeps a
    // value in the storage class it was bound with.
    DataSQLiteDBTest() { db_.execSQL("CREATE TABLE T([ID] INTEGER PRIMARY KEY, [NAME] TEXT, [V])"); }

    std::string path() const { return dir_.path() + "/test.db"; }

    TempDir dir_;
    DataSQLiteDB db_ { "test.db", dir_.path() + "/test.db" };
};

} // namespace

TEST_F(DataSQLiteDBTest, NewFileIsPrivateAndKeepsItsRowsWhenOpenedAgain)
{
    EXPECT_TRUE(db_.isOpen());
    EXPECT_TRUE(db_.isDbNewCreated());
    // The mode is octal: read and write for the owner, nothing for group or others.
    EXPECT_EQ(testing_support::fileMode(path()), 0600u);
    EXPECT_GT(db_.insert("T", { { "NAME", std::string("a") } }), 0);
    db_.close();
    EXPECT_FALSE(db_.isOpen());
    // The row is still in the file, so 0 here is the failure answer and not a count. A caller that
    // must tell the two apart has to look at isOpen or the error state.
    EXPECT_EQ(db_.tableRows("T", {}), 0) << "a closed database answers failure values";

    // A second object on the same path proves that the row reached the file, and that the new-file
    // flag depends on whether the file existed before the open.
    DataSQLiteDB again("test.db", path());
    EXPECT_FALSE(again.isDbNewCreated());
    EXPECT_EQ(again.tableRows("T", {}), 1);
}

TEST_F(DataSQLiteDBTest, TableStatementsRefuseEmptyOrUnsafeTableNames)
{
    db_.insert("T", { { "NAME", std::string("keep") } });
    // Table names become part of the statement text and cannot be bound as parameters, so they
    // have to be refused before any SQL is built. The second name would close a backtick quote
    // early; the third would add a condition. truncateTable returns nothing to check, so the row
    // count after the loop is what shows that it too left T alone.
    for (std::string table : { "", "T`; DROP TABLE T; --", "T where 1=1", "sqlite_master'" }) {
        SCOPED_TRACE(table);
        EXPECT_EQ(db_.insert(table, { { "NAME", std::string("x") } }), 0);
        EXPECT_EQ(db_.update(table, { { "NAME", std::string("x") } }, {}), 0);
        EXPECT_EQ(db_.deleteWhereParam(table, {}), 0);
        EXPECT_EQ(db_.tableRows(table, {}), 0);
        EXPECT_FALSE(db_.queryRows(table, {}, "").has_value());
        db_.truncateTable(table);
    }
    EXPECT_EQ(db_.insert("T", { { "NAME`) values ('x'); --", std::string("x") } }), 0) << "column names too";
    EXPECT_EQ(db_.tableRows("T", {}), 1);
}

TEST_F(DataSQLiteDBTest, InsertUpdateDeleteAndCountWithBoundConditions)
{
    // The entry with an empty column name is dropped and the rest of the row is still inserted.
    // The apostrophe in the value needs no escaping because values are bound.
    std::int64_t first = db_.insert("T", { { "", std::string("skipped") }, { "NAME", std::string("it's") } });
    std::int64_t second = db_.insert("T", { { "NAME", std::string("b") }, { "V", std::int64_t { 2 } } });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Once the empty name is dropped no column is left, so nothing is inserted and the answer is
    // 0, the same as for a failed insert. The later count of 2 confirms that no third row
    // appeared.
    EXPECT_EQ(db_.insert("T", { { "", std::string("only an empty name") } }), 0);

    // The result is the number of rows changed. This row had no V until now, so the next count for
    // V=7 finds exactly this one.
    EXPECT_EQ(db_.update("T", { { "V", std::int64_t { 7 } } }, { "`NAME`=?", { std::string("it's") } }), 1);
    EXPECT_EQ(db_.tableRows("T", { "`V`=?", { std::int64_t { 7 } } }), 1);
    EXPECT_EQ(db_.tableRows("T", {}), 2) << "an empty condition adds no where clause";

    // V is 7 for the first row and 2 for the second, so descending order puts "it's" at index 0.
    // Integers come back as text, hence the comparison with "2".
    auto rows = db_.queryRows("T", { "`V`>?", { std::int64_t { 0 } } }, "`V` desc");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(rows->at(0).at("NAME"), "it's");
    EXPECT_EQ(rows->at(1).at("V"), "2");

    EXPECT_EQ(db_.deleteWhereParam("T", { "`NAME`=?", { std::string("b") } }), 1);
    // Matching no row is not an error, but it gives the same 0 as a refused table name.
    EXPECT_EQ(db_.deleteWhereParam("T", { "`NAME`=?", { std::string("b") } }), 0);
    EXPECT_EQ(db_.tableRows("T", {}), 1);
}

TEST_F(DataSQLiteDBTest, NumbersBindBy64BitIntegerOrRealRule)
{
    // One value to bind, the storage class SQLite should report for it, and the text it should
    // read back as.
    struct Case {
        DataSQLiteDB::Value value;
        const char* type;
        const char* text;
    };
    // A double with no fraction is stored as an integer, so 3.0 reads back as "3" and not "3.0",
    // while 2.5 stays real. Nine thousand million is beyond the 32-bit limit of 2147483647, so a
    // narrower bind would change the number. The string "3" must stay text, and an empty byte
    // vector must be an empty blob, not NULL.
    const Case cases[] = {
        { 2.5, "real", "2.5" },
        { 3.0, "integer", "3" },
        { std::int64_t { 3 }, "integer", "3" },
        { std::int64_t { 9000000000 }, "integer", "9000000000" },
        { std::int64_t { -9000000000 }, "integer", "-9000000000" },
        { std::string("3"), "text", "3" },
        { DataSQLiteDB::Bytes { 0x00, 0xff }, "blob", "" },
        { DataSQLiteDB::Bytes {}, "blob", "" },
    };
    for (const auto& c : cases) {
        // get_cell reads a single value without a condition, so the table may hold no more than
        // the row under test.
        db_.truncateTable("T");
        ASSERT_GT(db_.insert("T", { { "V", c.value } }), 0);
        EXPECT_EQ(db_.get_cell("select typeof(V) from T"), c.type);
        if (std::string(c.type) != "blob") {
            EXPECT_EQ(db_.get_cell("select V from T"), c.text);
        }
    }
}

TEST_F(DataSQLiteDBTest, NullColumnsAndMissingRows)
{
    // NAME is left out of the insert and so is stored as NULL. Reading it gives an empty string
    // under its key, which means that text results do not tell NULL from an empty string.
    db_.insert("T", { { "V", std::int64_t { 1 } } });
    auto rows = db_.get_all("select NAME, V from T");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->at(0).at("NAME"), "");
    EXPECT_EQ(db_.get_cell("select NAME from T"), "");

    // With no matching row get_cell has no value at all, unlike the engaged empty string it gives
    // for a NULL column just above.
    EXPECT_FALSE(db_.get_cell("select NAME from T where V=2").has_value());
    // get_one and get_all answer a query without rows with an engaged but empty container. A
    // result without a value is left for failure, as the query on an unknown table shows.
    auto one = db_.get_one("select NAME from T where V=2");
    ASSERT_TRUE(one.has_value());
    EXPECT_TRUE(one->empty());
    auto none = db_.get_all("select NAME from T where V=2");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());

    EXPECT_FALSE(db_.get_all("select x from nowhere").has_value());
    EXPECT_NE(db_.getErrorMessage().find("no such table"), std::string::npos) << db_.getErrorMessage();
}

TEST_F(DataSQLiteDBTest, TablesTransactionsAndCompaction)
{
    EXPECT_TRUE(db_.hasTable("T"));
    EXPECT_FALSE(db_.hasTable("U"));
    // SQLite lists indexes in the same schema table as tables, so a lookup by name alone would
    // find this one.
    db_.execSQL("CREATE INDEX T_name ON T(NAME)");
    EXPECT_FALSE(db_.hasTable("T_name")) << "an index is not a table";

    ASSERT_TRUE(db_.begin());
    db_.insert("T", { { "NAME", std::string("gone") } });
    ASSERT_TRUE(db_.rollback());
    EXPECT_EQ(db_.tableRows("T", {}), 0);

    ASSERT_TRUE(db_.begin());
    db_.insert("T", { { "NAME", std::string("kept") } });
    ASSERT_TRUE(db_.commit());
    EXPECT_EQ(db_.tableRows("T", {}), 1);

    // The transaction above is already committed, so SQLite rejects a second commit, and the
    // wrapper has to pass that on as false with a message.
    EXPECT_FALSE(db_.commit()) << "no transaction is open";
    EXPECT_FALSE(db_.getErrorMessage().empty());
    EXPECT_TRUE(db_.compressDB());
    // An empty statement counts as a failure rather than as a successful no-op.
    EXPECT_FALSE(db_.execSQL(""));
}

TEST_F(DataSQLiteDBTest, StatementKeepsTheConnectionUntilFinalized)
{
    db_.insert("T", { { "NAME", std::string("a") } });
    // The returned statement keeps the connection locked for this thread until
    // sqliteFinalizeAndUnlock is called. Forgetting that call would leave other threads blocked.
    auto stmt = db_.query({ "select NAME from T where NAME=?", { std::string("a") } });
    ASSERT_TRUE(stmt);

    // The same thread may nest statements; another thread waits for the first:
    // its insert returns only after the statement is finalized.
    EXPECT_EQ(db_.tableRows("T", {}), 1);
    // These two flags are atomic because both threads use them while running.
    // returnedAfterFinalize and seen may be plain variables, since they are written by the other
    // thread and read only after join.
    std::atomic<bool> inserting { false };
    std::atomic<bool> finalized { false };
    bool returnedAfterFinalize = false;
    std::int64_t seen = -1;
    std::thread other([&] {
        inserting = true;
        seen = db_.insert("T", { { "NAME", std::string("b") } });
        returnedAfterFinalize = finalized;
    });
    // Waits until the other thread is about to insert, so that the step below happens with a
    // competing writer on its way.
    while (!inserting)
        std::this_thread::yield();
    EXPECT_EQ(stmt.step(), DataSQLiteDB::Step::Row);
    EXPECT_EQ(stmt.columnText(0), "a");
    // Must be set before the unlock. Set afterwards, the other thread could finish its insert and
    // read the flag while it is still false, failing the test although the lock worked.
    finalized = true;
    db_.sqliteFinalizeAndUnlock(stmt);
    other.join();
    EXPECT_TRUE(returnedAfterFinalize);
    EXPECT_EQ(seen, 2);
}

TEST(DataSQLiteDBOpenTest, MissingFolderLeavesNoConnection)
{
    TempDir dir;
    // SQLite creates a missing file but not a missing folder, so this open fails. The message
    // carries the name from the first argument, not the path.
    DataSQLiteDB db("x.db", dir.path() + "/missing/x.db");
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.getErrorMessage(), "Open db x.db Error!");
    EXPECT_FALSE(db.execSQL("CREATE TABLE T(a)"));
    EXPECT_EQ(db.insert("T", { { "a", std::int64_t { 1 } } }), 0);
    EXPECT_FALSE(db.get_cell("select 1").has_value());

    // SQLite itself accepts an empty file name and opens a private temporary database, whose rows
    // would vanish at the close. The wrapper therefore has to turn the empty path down on its own.
    DataSQLiteDB unnamed("y.db", "");
    EXPECT_FALSE(unnamed.isOpen());
    EXPECT_EQ(unnamed.getErrorMessage(), "Open db y.db Error!");
}

TEST(DataSQLiteDBOpenTest, JunkFileIsKeptAsideAndAFreshFileOpened)
{
    TempDir dir;
    std::string path = dir.path() + "/junk.db";
    std::string junk(4096, '\x5a');
    // The stream is a temporary that is closed at the end of this statement, so the junk is on
    // disk before the database opens.
    std::ofstream(path, std::ios::binary) << junk;

    DataSQLiteDB db("junk.db", path);
    ASSERT_TRUE(db.isOpen());
    EXPECT_TRUE(db.isDbNewCreated());
    // The open succeeds with a fresh file, yet the error of the first attempt stays readable, so
    // the caller can learn that a replacement took place.
    EXPECT_NE(db.getErrorMessage().find("not a database"), std::string::npos) << db.getErrorMessage();
    // rfind with position 0 can match only at the start, which makes this a prefix test. The rest
    // of the name is left open.
    EXPECT_EQ(db.damagedFilePath().rfind(path + ".damaged-", 0), 0u) << db.damagedFilePath();
    std::ifstream kept(db.damagedFilePath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), junk) << "the damaged bytes are not lost";
    EXPECT_TRUE(db.execSQL("CREATE TABLE T(a)"));
    EXPECT_GT(db.insert("T", { { "a", std::int64_t { 1 } } }), 0);
}

TEST(DataSQLiteDBOpenTest, FilesRunWithAWriteAheadLogAndNormalSync)
{
    TempDir dir;
    DataSQLiteDB db("wal.db", dir.path() + "/wal.db");
    // The journal mode is stored in the file, while the synchronous setting belongs to the
    // connection and so has to be set again at each open.
    EXPECT_EQ(db.get_cell("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.get_cell("PRAGMA synchronous"), "1") << "NORMAL";
    db.execSQL("CREATE TABLE T(a)");
    db.insert("T", { { "a", std::int64_t { 1 } } });
    // The log file exists while the connection is open and has written, so its mode is checked
    // before db goes out of scope.
    EXPECT_EQ(testing_support::fileMode(dir.path() + "/wal.db-wal"), 0600u) << "the log is as private as the file";
}

// A crash of the app (no close, no checkpoint) loses no committed write: the
// log holds it and the next open replays it.
TEST(DataSQLiteDBOpenTest, CrashOfTheAppLosesNothingCommitted)
{
    TempDir dir;
    std::string path = dir.path() + "/crash.db";
    {
        // The inner scope closes this connection before the fork, because an open SQLite
        // connection must not be carried into a child process.
        DataSQLiteDB db("crash.db", path);
        db.execSQL("CREATE TABLE T([K] TEXT PRIMARY KEY, [V] TEXT)");
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Allocated with new and never deleted, so that no destructor can close the connection or
        // roll back the transaction on the way out.
        auto* db = new DataSQLiteDB("crash.db", path);
        // No transaction is open here, so each insert commits by itself and the log holds 50
        // separate commits when the process ends.
        for (int i = 0; i < 50; ++i)
            db->insert("T", { { "K", "k" + std::to_string(i) }, { "V", std::string("v") } });
        // This transaction is left open. Its row may already be in the log, but without a commit
        // the next open must ignore it.
        db->begin();
        db->insert("T", { { "K", std::string("uncommitted") }, { "V", std::string("v") } });
        ::_exit(0); // no close, no destructor: as if killed
    }
    int status = 0;
    // Waiting for the child makes sure that it is gone, and its file locks with it, before the
    // file is opened again. A normal exit status shows that it got to the end instead of dying on
    // a signal.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    DataSQLiteDB again("crash.db", path);
    EXPECT_EQ(again.tableRows("T", {}), 50);
    EXPECT_EQ(again.tableRows("T", { "`K`=?", { std::string("uncommitted") } }), 0);
}

namespace {

// Counts the times a connection opened while it is installed waits for a
// lock: SQLite's busy handler sleeps through the file-system layer between
// its tries, so a sleep is a write that met a lock and is waiting it out.
class LockWaitCounter {
public:
    // Registers a copy of the default file-system layer whose sleep is replaced, and makes it the
    // new default. Connections opened from here on use it; those opened earlier keep the layer
    // they started with.
    LockWaitCounter()
    {
        real_ = sqlite3_vfs_find(nullptr);
        shim_ = *real_;
        // The copy needs a name of its own, because SQLite looks layers up by name. pNext is
        // SQLite's own list link and must not carry over from the copied struct.
        shim_.zName = "lock-wait-counter";
        shim_.pNext = nullptr;
        shim_.xSleep = &LockWaitCounter::sleep;
        // Set before the registration, so that the static sleep function finds a counter from its
        // first call.
        current_ = this;
        sqlite3_vfs_register(&shim_, 1);
    }
    // SQLite connections point into shim_, so those opened while it was installed must be closed
    // before this runs.
    ~LockWaitCounter()
    {
        sqlite3_vfs_unregister(&shim_);
        current_ = nullptr;
    }

    int waits()
    {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    // Returns once a connection has begun to wait, or `stopWaiting` was called.
    void awaitFirstWait()
    {
        std::unique_lock lock(mutex_);
        // The condition is tested under the mutex before sleeping and after each wake-up, so a
        // wait counted before this call is not missed and a spurious wake-up does not end it.
        changed_.wait(lock, [this] { return waits_ > 0 || stopped_; });
    }
    void stopWaiting()
    {
        {
            // The flag changes under the mutex, so a waiter cannot check it, miss the change and
            // then sleep through the notification. The inner block releases the mutex before
            // waiters are woken.
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

private:
    // SQLite calls this as a plain function, so the counter comes from current_; two counters at
    // once would mix their counts. The sleep itself is passed to the real layer after the mutex is
    // released, so that waits() and awaitFirstWait() are not held up by it.
    static int sleep(sqlite3_vfs*, int microseconds)
    {
        auto* self = current_;
        {
            std::lock_guard lock(self->mutex_);
            ++self->waits_;
        }
        self->changed_.notify_all();
        return self->real_->xSleep(self->real_, microseconds);
    }

    static inline LockWaitCounter* current_ = nullptr;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs shim_ {};
    std::mutex mutex_;
    std::condition_variable changed_;
    int waits_ = 0;
    bool stopped_ = false;
};

} // namespace

// Another connection holding the write lock makes writes wait (within the
// busy time-out) rather than fail; reads see the last committed values at
// once.
class DataSQLiteDBLockTest : public ::testing::Test {
protected:
    DataSQLiteDBLockTest()
    {
        // Opened in the body, after lockWaits_ has been constructed, so this connection already
        // sleeps through the counting layer.
        db_ = std::make_unique<DataSQLiteDB>("lock.db", path());
        db_->execSQL("CREATE TABLE T([K] TEXT PRIMARY KEY, [V] TEXT)");
        db_->insert("T", { { "K", std::string("stored") }, { "V", std::string("before") } });
        sqlite3_open(path().c_str(), &other_);
    }
    // Closes the raw connection first; then db_, dir_ and finally lockWaits_ are destroyed in
    // reverse order of declaration. Moving lockWaits_ below db_ would take the layer away from a
    // connection that is still open.
    ~DataSQLiteDBLockTest() override { sqlite3_close(other_); }

    std::string path() const { return dir_.path() + "/lock.db"; }
    // In write-ahead mode an exclusive transaction keeps out other writers but not readers, and
    // the tests below rely on that. The ASSERT leaves only this helper, not the calling test.
    void holdWriteLock() { ASSERT_EQ(sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK); }
    void releaseWriteLock() { sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr); }

    LockWaitCounter lockWaits_;
    TempDir dir_;
    std::unique_ptr<DataSQLiteDB> db_;
    sqlite3* other_ = nullptr;
};

TEST_F(DataSQLiteDBLockTest, WritesWaitForAnotherConnectionsWriteAndReadsDoNot)
{
    holdWriteLock();
    sqlite3_exec(other_, "UPDATE T SET V='during' WHERE K='stored'", nullptr, nullptr, nullptr);
    EXPECT_EQ(db_->get_cell("select V from T where K='stored'"), "before") << "the committed value";
    EXPECT_EQ(lockWaits_.waits(), 0) << "the read did not wait for the write";

    // The other connection commits once the insert has met its lock and waits.
    std::thread holder([this] {
        lockWaits_.awaitFirstWait();
        releaseWriteLock();
    });
    // The insert meets the lock and the busy handler sleeps, which raises the count. That wakes
    // the holder thread, which commits, and the next try goes through.
    EXPECT_GT(db_->insert("T", { { "K", std::string("new") }, { "V", std::string("after") } }), 0);
    // Had the insert returned without waiting, the holder would still be blocked in awaitFirstWait
    // and join would hang. This call releases it in either case, and the count below then decides
    // the test.
    lockWaits_.stopWaiting();
    holder.join();
    EXPECT_GT(lockWaits_.waits(), 0) << "the insert waited for the other connection's write";
    EXPECT_EQ(db_->tableRows("T", {}), 2);
    EXPECT_EQ(db_->get_cell("select V from T where K='stored'"), "during");
}

TEST_F(DataSQLiteDBLockTest, LockHeldPastTheTimeOutFailsClearlyAndLosesNothing)
{
    db_->setBusyTimeout(200);
    holdWriteLock();
    // Taken before the insert so that the difference can be checked. However often SQLite retried
    // within the time-out, the insert counts as one failure.
    auto failures = db_->failureCount();
    EXPECT_EQ(db_->insert("T", { { "K", std::string("new") }, { "V", std::string("x") } }), 0);
    EXPECT_NE(db_->getErrorMessage().find("locked"), std::string::npos) << db_->getErrorMessage();
    EXPECT_TRUE(db_->lastFailureWasLock());
    EXPECT_EQ(db_->failureCount(), failures + 1);
    EXPECT_EQ(db_->get_cell("select V from T where K='stored'"), "before");
    releaseWriteLock();

    // The other connection committed an empty transaction, so the stored value is unchanged. The
    // same insert now succeeds, which shows that the time-out did not leave the connection
    // unusable.
    EXPECT_EQ(db_->get_cell("select V from T where K='stored'"), "before");
    EXPECT_GT(db_->insert("T", { { "K", std::string("new") }, { "V", std::string("x") } }), 0);
}

// The set-up of a file that another connection holds (an older file still
// in rollback mode, in a write) waits for the next statement that finds it
// free; nothing stored is touched meanwhile.
TEST(DataSQLiteDBOpenTest, FileHeldAtTheOpenIsSetUpByTheFirstStatementThatFindsItFree)
{
    struct Case {
        const char* name;
        const char* hold;
    };
    const Case cases[] = {
        { "rollback journal, in a write", "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; INSERT INTO T VALUES (2);" },
        // Keeps even readers of a write-ahead log out.
        { "exclusive locking mode",
            "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO T VALUES (2); COMMIT;" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.path() + "/held.db";
        {
            // Closed at the end of the inner scope, because SQLite can leave write-ahead mode only
            // when no other connection has the file open.
            DataSQLiteDB before("held.db", path);
            before.execSQL("CREATE TABLE T(a); INSERT INTO T VALUES (1);");
        }
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.hold, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);

        // The small third argument makes the open give up soon. It still reports an open database,
        // with the set-up marked as pending instead of failed for good.
        DataSQLiteDB db("held.db", path, 50);
        EXPECT_TRUE(db.isOpen());
        EXPECT_TRUE(db.isWaitingForLock());
        EXPECT_TRUE(db.lastFailureWasLock());
        EXPECT_TRUE(db.damagedFilePath().empty()) << "a held file is not a damaged one";
        auto failures = db.failureCount();
        // A read that times out is a failure the caller can tell from "no row".
        EXPECT_FALSE(db.get_cell("select count(*) from T").has_value());
        EXPECT_GT(db.failureCount(), failures);
        EXPECT_TRUE(db.lastFailureWasLock());
        EXPECT_FALSE(db.finishOpening());

        // In the first case this ends the open write and commits row 2. In the second the
        // transaction is already over, so the statement fails without effect and the close below
        // is what frees the file.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_TRUE(db.finishOpening());
        EXPECT_FALSE(db.isWaitingForLock());
        // Row 1 came from the first connection and row 2 from the one holding the file. The
        // journal mode checked next shows that the postponed set-up has run, since the first case
        // had switched the file to DELETE.
        EXPECT_EQ(db.get_cell("select count(*) from T"), "2");
        EXPECT_EQ(db.get_cell("PRAGMA journal_mode"), "wal");
    }
}

namespace {

// Damage of a database file, at the open or found by a statement later: the
// file is kept aside byte for byte, a fresh one works, and the damage is
// logged once.
class DataSQLiteDBDamageTest : public testing_support::EnvironmentTest {
protected:
    // Routes the log into a sink that collects lines containing "damaged", so that the tests can
    // count how often one damage is reported.
    DataSQLiteDBDamageTest()
    {
        env().log().setLevel(os::Log::Level::Warning);
        env().log().setSink([this](os::Log::Level, const std::string&, const std::string& line) {
            if (line.find("damaged") != std::string::npos)
                damageLines.push_back(line);
        });
    }
    // The size limit is static and shared by all databases in the process, so a test that lowers
    // it would change the tests after it without this reset.
    ~DataSQLiteDBDamageTest() override { DataSQLiteDB::setFullCheckBytesForTesting(DataSQLiteDB::kFullCheckBytes); }

    std::string path() const { return root() + "/kv.db"; }

    // A file of several pages of rows.
    void writeRows(int count = 400)
    {
        // The database closes at the end of the function. As the last connection it moves the log
        // into the main file, so damage done to that file afterwards hits the real rows. The
        // transaction saves one commit per row.
        DataSQLiteDB db("kv.db", path());
        db.execSQL("CREATE TABLE T([K] TEXT PRIMARY KEY, [V] TEXT)");
        db.begin();
        for (int i = 0; i < count; ++i)
            db.insert("T", { { "K", "k" + std::to_string(i) }, { "V", std::string(200, 'v') } });
        db.commit();
    }

    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void scribble(std::size_t offset, std::size_t length) { scribbleOn(path(), offset, length); }
    // Overwrites `length` bytes at `offset` with junk.
    static void scribbleOn(const std::string& path, std::size_t offset, std::size_t length)
    {
        // Opening for both input and output keeps the existing contents. Output alone would cut
        // the file to nothing before the junk is written.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(offset));
        file << std::string(length, '\x5a');
    }

    std::vector<std::string> keptFiles() const
    {
        // SQLite's side files are left out, so that one damage counts as one kept file. Sorting by
        // name is needed because a directory is listed in no fixed order.
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(root())) {
            std::string name = entry.path().filename().string();
            if (name.rfind("kv.db.damaged", 0) == 0 && name.find("-wal") == std::string::npos
                && name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos)
                kept.push_back(entry.path().string());
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    // A fresh file in place that stores and reads.
    static void expectFreshAndWorking(DataSQLiteDB& db)
    {
        EXPECT_TRUE(db.isOpen());
        EXPECT_FALSE(db.hasTable("T")) << "a fresh file";
        EXPECT_TRUE(db.execSQL("CREATE TABLE T([K] TEXT PRIMARY KEY, [V] TEXT)"));
        EXPECT_GT(db.insert("T", { { "K", std::string("after") }, { "V", std::string("x") } }), 0);
        EXPECT_EQ(db.get_cell("select V from T where K='after'"), "x");
    }

    std::vector<std::string> damageLines;
};

} // namespace

TEST_F(DataSQLiteDBDamageTest, DamagedFilesAreKeptAsideAndAFreshOneOpens)
{
    // Used to aim at whole pages. writeRows stores 400 values of 200 bytes, 80000 bytes at least,
    // so the page at offset 4096 * 12 = 49152 lies well inside the file.
    constexpr std::size_t kPage = 4096;
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
        std::int64_t fullCheckBytes; // files up to this size get the full check
        bool foundAtOpen;
    };
    // The first three files are within the limit for the full check and must be caught at the
    // open. The last sets the limit to 0, so the open passes and the same broken page is found by
    // a query.
    const Case cases[] = {
        { "junk header", [](const auto& path) { scribbleOn(path, 0, 100); }, DataSQLiteDB::kFullCheckBytes, true },
        { "broken table page", [](const auto& path) { scribbleOn(path, kPage * 12, kPage); },
            DataSQLiteDB::kFullCheckBytes, true },
        { "truncated file",
            [](const auto& path) { std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2); },
            DataSQLiteDB::kFullCheckBytes, true },
        { "broken page of a file too large for the full check",
            [](const auto& path) { scribbleOn(path, kPage * 12, kPage); }, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(root());
        damageLines.clear();
        writeRows();
        c.damage(path());
        // Read after the damage and before the open, because the open may move the file away. It
        // is compared byte for byte with the copy kept aside.
        std::string damaged = contents(path());
        DataSQLiteDB::setFullCheckBytesForTesting(c.fullCheckBytes);

        DataSQLiteDB db("kv.db", path());
        if (!c.foundAtOpen) {
            EXPECT_TRUE(db.damagedFilePath().empty());
            // The query below asks for V of every row, so it cannot finish without reaching the
            // broken page. It returns no value instead of an incomplete list.
            auto failures = db.failureCount();
            // The first statement that meets the damage fails and replaces the file.
            EXPECT_FALSE(db.get_all("select V from T order by K").has_value());
            EXPECT_GT(db.failureCount(), failures);
        }
        ASSERT_FALSE(db.damagedFilePath().empty());
        EXPECT_EQ(db.damagedFilePath().rfind(path() + ".damaged-", 0), 0u) << db.damagedFilePath();
        EXPECT_EQ(contents(db.damagedFilePath()), damaged) << "the damaged bytes are not lost";
        EXPECT_TRUE(db.isDbNewCreated());
        EXPECT_FALSE(db.getErrorMessage().empty());
        EXPECT_EQ(damageLines.size(), 1u) << "logged once";
        expectFreshAndWorking(db);
        EXPECT_EQ(damageLines.size(), 1u);
    }
}

TEST_F(DataSQLiteDBDamageTest, EachDamageKeepsItsOwnCopyAndOnlyTheNewestFew)
{
    std::vector<std::string> damaged;
    for (int round = 0; round < 5; ++round) {
        // The row count differs in each round, so the five damaged files have different contents
        // and can be told apart later.
        writeRows(50 + round);
        scribble(0, 100);
        damaged.push_back(contents(path()));
        DataSQLiteDB db("kv.db", path());
        ASSERT_FALSE(db.damagedFilePath().empty());
        // The clock stands still after round 2, so rounds 2 and 3 happen at the same time and
        // their copies still need different names. With a start at t, the rounds run at t, t+1,
        // t+2, t+2 and t+3.
        clock().setNow(clock().now() + (round == 2 ? 0.0 : 1.0)); // two damages within one second too
        // The fresh file is closed and removed, so that the next round writes a new one from
        // nothing instead of adding to it.
        db.close();
        std::filesystem::remove(path());
        if (round == 1) {
            auto kept = keptFiles();
            ASSERT_EQ(kept.size(), 2u) << "the second damage does not overwrite the first";
            EXPECT_EQ(contents(kept[0]), damaged[0]);
            EXPECT_EQ(contents(kept[1]), damaged[1]);
        }
    }
    auto kept = keptFiles();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(DataSQLiteDB::kKeptDamagedFiles));
    // Comparing contents as a set makes the check independent of how the files are named. Rounds 0
    // and 1 must be gone, and both rounds that share a time must be there.
    std::set<std::string> left;
    for (const auto& file : kept)
        left.insert(contents(file));
    EXPECT_EQ(left, (std::set<std::string> { damaged[2], damaged[3], damaged[4] })) << "the newest are kept";
}

// Damage met while the store is in use: the key/value tables are made again
// in the fresh file, so the next write is stored.
TEST_F(DataSQLiteDBDamageTest, KeyValueStoreMadeAgainAfterDamageFoundInUse)
{
    {
        DataDBKvPair kv("kv.db", path());
        kv.begin();
        for (int i = 0; i < 300; ++i)
            kv.setStrValue("T", "k" + std::to_string(i), std::string(200, 'v'));
        kv.commit();
    }
    // The 300 values take at least 60000 bytes, so the page at 40960 is inside the file. The store
    // above has been closed by its scope, so nothing rewrites the page afterwards.
    scribble(4096 * 10, 4096);
    // With a limit of 0 the open skips the full check, and the damage is left for the reads to
    // find.
    DataSQLiteDB::setFullCheckBytesForTesting(0);
    DataDBKvPair kv("kv.db", path());
    // Reads key by key until one of them runs into the broken page; a keyed read touches only the
    // pages on its way. The size query after the loop is a further read in case none of them did.
    for (int i = 0; i < 300 && kv.damagedFilePath().empty(); ++i)
        kv.getStrValue("T", "k" + std::to_string(i));
    kv.getSizeOfTable(kv.TABLE_STR_VALUE());
    ASSERT_FALSE(kv.damagedFilePath().empty());
    EXPECT_EQ(damageLines.size(), 1u);
    EXPECT_GT(kv.setStrValue("T", "session", std::string("kept")), 0);
    EXPECT_EQ(kv.getStrValue("T", "session"), "kept");
    // A second store on the same path reads what is in the file, so a value held only in the first
    // object's memory would not pass.
    DataDBKvPair again("kv.db", path());
    EXPECT_EQ(again.getStrValue("T", "session"), "kept") << "the login after the damage survives the next start";
}
