#include "kit/db/DataSQLiteDB.h"

#include "support/EnvironmentTest.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using testing_support::TempDir;

namespace {

class DataSQLiteDBTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(testing_support::fileMode(path()), 0600u);
    EXPECT_GT(db_.insert("T", { { "NAME", std::string("a") } }), 0);
    db_.close();
    EXPECT_FALSE(db_.isOpen());
    EXPECT_EQ(db_.tableRows("T", {}), 0) << "a closed database answers failure values";

    DataSQLiteDB again("test.db", path());
    EXPECT_FALSE(again.isDbNewCreated());
    EXPECT_EQ(again.tableRows("T", {}), 1);
}

TEST_F(DataSQLiteDBTest, TableStatementsRefuseEmptyOrUnsafeTableNames)
{
    db_.insert("T", { { "NAME", std::string("keep") } });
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
    std::int64_t first = db_.insert("T", { { "", std::string("skipped") }, { "NAME", std::string("it's") } });
    std::int64_t second = db_.insert("T", { { "NAME", std::string("b") }, { "V", std::int64_t { 2 } } });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(db_.insert("T", { { "", std::string("only an empty name") } }), 0);

    EXPECT_EQ(db_.update("T", { { "V", std::int64_t { 7 } } }, { "`NAME`=?", { std::string("it's") } }), 1);
    EXPECT_EQ(db_.tableRows("T", { "`V`=?", { std::int64_t { 7 } } }), 1);
    EXPECT_EQ(db_.tableRows("T", {}), 2) << "an empty condition adds no where clause";

    auto rows = db_.queryRows("T", { "`V`>?", { std::int64_t { 0 } } }, "`V` desc");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(rows->at(0).at("NAME"), "it's");
    EXPECT_EQ(rows->at(1).at("V"), "2");

    EXPECT_EQ(db_.deleteWhereParam("T", { "`NAME`=?", { std::string("b") } }), 1);
    EXPECT_EQ(db_.deleteWhereParam("T", { "`NAME`=?", { std::string("b") } }), 0);
    EXPECT_EQ(db_.tableRows("T", {}), 1);
}

TEST_F(DataSQLiteDBTest, NumbersBindBy64BitIntegerOrRealRule)
{
    struct Case {
        DataSQLiteDB::Value value;
        const char* type;
        const char* text;
    };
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
    db_.insert("T", { { "V", std::int64_t { 1 } } });
    auto rows = db_.get_all("select NAME, V from T");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->at(0).at("NAME"), "");
    EXPECT_EQ(db_.get_cell("select NAME from T"), "");

    EXPECT_FALSE(db_.get_cell("select NAME from T where V=2").has_value());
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

    EXPECT_FALSE(db_.commit()) << "no transaction is open";
    EXPECT_FALSE(db_.getErrorMessage().empty());
    EXPECT_TRUE(db_.compressDB());
    EXPECT_FALSE(db_.execSQL(""));
}

TEST_F(DataSQLiteDBTest, StatementKeepsTheConnectionUntilFinalized)
{
    db_.insert("T", { { "NAME", std::string("a") } });
    auto stmt = db_.query({ "select NAME from T where NAME=?", { std::string("a") } });
    ASSERT_TRUE(stmt);

    // The same thread may nest statements; another thread waits for the first.
    EXPECT_EQ(db_.tableRows("T", {}), 1);
    std::atomic<bool> done { false };
    std::int64_t seen = -1;
    std::thread other([&] {
        seen = db_.insert("T", { { "NAME", std::string("b") } });
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done);
    EXPECT_EQ(stmt.step(), DataSQLiteDB::Step::Row);
    EXPECT_EQ(stmt.columnText(0), "a");
    db_.sqliteFinalizeAndUnlock(stmt);
    other.join();
    EXPECT_EQ(seen, 2);
}

TEST(DataSQLiteDBOpenTest, MissingFolderLeavesNoConnection)
{
    TempDir dir;
    DataSQLiteDB db("x.db", dir.path() + "/missing/x.db");
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.getErrorMessage(), "Open db x.db Error!");
    EXPECT_FALSE(db.execSQL("CREATE TABLE T(a)"));
    EXPECT_EQ(db.insert("T", { { "a", std::int64_t { 1 } } }), 0);
    EXPECT_FALSE(db.get_cell("select 1").has_value());

    DataSQLiteDB unnamed("y.db", "");
    EXPECT_FALSE(unnamed.isOpen());
    EXPECT_EQ(unnamed.getErrorMessage(), "Open db y.db Error!");
}

TEST(DataSQLiteDBOpenTest, JunkFileIsKeptAsideAndAFreshFileOpened)
{
    TempDir dir;
    std::string path = dir.path() + "/junk.db";
    std::string junk(4096, '\x5a');
    std::ofstream(path, std::ios::binary) << junk;

    DataSQLiteDB db("junk.db", path);
    ASSERT_TRUE(db.isOpen());
    EXPECT_TRUE(db.isDbNewCreated());
    EXPECT_NE(db.getErrorMessage().find("not a database"), std::string::npos) << db.getErrorMessage();
    EXPECT_EQ(db.damagedFilePath(), path + ".damaged");
    std::ifstream kept(db.damagedFilePath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), junk) << "the damaged bytes are not lost";
    EXPECT_TRUE(db.execSQL("CREATE TABLE T(a)"));
    EXPECT_GT(db.insert("T", { { "a", std::int64_t { 1 } } }), 0);
}

// Another connection holding the write lock makes statements wait (within the
// busy time-out) rather than fail or read nothing.
class DataSQLiteDBLockTest : public ::testing::Test {
protected:
    DataSQLiteDBLockTest()
    {
        db_ = std::make_unique<DataSQLiteDB>("lock.db", path());
        db_->execSQL("CREATE TABLE T([K] TEXT PRIMARY KEY, [V] TEXT)");
        db_->insert("T", { { "K", std::string("stored") }, { "V", std::string("before") } });
        sqlite3_open(path().c_str(), &other_);
    }
    ~DataSQLiteDBLockTest() override { sqlite3_close(other_); }

    std::string path() const { return dir_.path() + "/lock.db"; }
    void holdWriteLock() { ASSERT_EQ(sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK); }
    void releaseWriteLock() { sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr); }

    TempDir dir_;
    std::unique_ptr<DataSQLiteDB> db_;
    sqlite3* other_ = nullptr;
};

TEST_F(DataSQLiteDBLockTest, ReadsAndWritesWaitForAnotherConnectionsWrite)
{
    holdWriteLock();
    sqlite3_exec(other_, "UPDATE T SET V='during' WHERE K='stored'", nullptr, nullptr, nullptr);
    std::thread holder([this] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        releaseWriteLock();
    });
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(db_->get_cell("select V from T where K='stored'"), "during");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    EXPECT_GT(db_->insert("T", { { "K", std::string("new") }, { "V", std::string("after") } }), 0);
    holder.join();
    EXPECT_EQ(db_->tableRows("T", {}), 2);
}

TEST_F(DataSQLiteDBLockTest, LockHeldPastTheTimeOutFailsClearlyAndLosesNothing)
{
    db_->setBusyTimeout(200);
    holdWriteLock();
    EXPECT_EQ(db_->insert("T", { { "K", std::string("new") }, { "V", std::string("x") } }), 0);
    EXPECT_NE(db_->getErrorMessage().find("locked"), std::string::npos) << db_->getErrorMessage();
    EXPECT_FALSE(db_->get_cell("select V from T where K='stored'").has_value());
    releaseWriteLock();

    EXPECT_EQ(db_->get_cell("select V from T where K='stored'"), "before");
    EXPECT_GT(db_->insert("T", { { "K", std::string("new") }, { "V", std::string("x") } }), 0);
}
