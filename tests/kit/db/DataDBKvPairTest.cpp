/*
 * Tests a key-value store kept in one SQLite file, where rows are addressed by a type and a key in
 * separate tables for integers, texts and byte blocks. The first fixture writes through the store
 * and checks through it, using raw SQL only to age rows or look at the schema. The second fixture
 * adds a plain sqlite3 connection that holds a write transaction, so that the store's own writes
 * land in a queue. Its tests then let retry time pass, drop the lock or close the store, and
 * compare what the store answers with what the file holds.
 */
#include "kit/db/DataDBKvPair.h"

#include "kit/data/model/DataItem.h"

#include "support/EnvironmentTest.h"

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <thread>

using testing_support::TempDir;

namespace {

constexpr const char* kType = "CORE_USER_INFO";

class DataDBKvPairTest : public ::testing::Test {
protected:
    std::string path() const { return dir_.path() + "/kv.db"; }
    // Binds the type as a parameter, so quotes and wildcards in it are compared as plain
    // characters.
    std::int64_t rows(const std::string& table, const std::string& type)
    {
        return db_->tableRows(table, { "`DATA_TYPE`=?", { type } });
    }
    // Dates a row `seconds` from now (negative: in the past).
    void dateRow(const std::string& table, const std::string& key, int seconds)
    {
        // SQLite takes the shift as a date modifier, so -7200 becomes "-7200 seconds". The update
        // below matches on the key alone, so rows of other types with the same key move too.
        std::string shift = std::to_string(seconds) + " seconds";
        ASSERT_TRUE(
            db_->execute({ "update `" + table + "` set DATA_ADDTIME=datetime('now','localtime',?) where DATA_KEY=?",
                { shift, key } }));
    }

    // Must stay declared before db_: the store's path is built from it, and members are destroyed
    // in reverse order, so the store closes first.
    TempDir dir_;
    std::unique_ptr<DataDBKvPair> db_ = std::make_unique<DataDBKvPair>("kv.db", dir_.path() + "/kv.db");
};

} // namespace

TEST_F(DataDBKvPairTest, CreatesTheThreeTablesOnceAndKeepsRowsOnReopen)
{
    for (const auto* table : { "DATA_INT_VALUE", "DATA_STR_VALUE", "DATA_BIN_VALUE" }) {
        EXPECT_TRUE(db_->hasTable(table)) << table;
    }
    // get_cell returns text, hence "3" and not a number: one unique-key index for each table.
    EXPECT_EQ(db_->get_cell("select count(*) from sqlite_master where type='index' and name like '%unique_key'"), "3");
    db_->setStrValue(kType, "userId", std::string("42"));
    // Closes the first store before the second opens. Assigning straight away would build the new
    // store while the old one still had the file open.
    db_.reset();
    db_ = std::make_unique<DataDBKvPair>("kv.db", path());
    EXPECT_EQ(db_->getStrValue(kType, "userId"), "42");
}

// The newest-first and oldest-first reads of cached records walk the index
// by type and time; a file of an older version gets the index when it opens.
TEST_F(DataDBKvPairTest, NewestFirstReadsWalkTheIndexByTypeAndTime)
{
    // Leaves the file as one without this index, so the plan below can only name it if reopening
    // created it.
    db_->execSQL("DROP INDEX DATA_BIN_VALUE_type_time");
    db_.reset();
    db_ = std::make_unique<DataDBKvPair>("kv.db", path());
    // EXPLAIN QUERY PLAN runs nothing and returns one row per step, described in its "detail"
    // column. SQLite reports a separate sort there as a TEMP B-TREE, so its absence means the
    // index already yields the requested order.
    auto plan = db_->get_all("EXPLAIN QUERY PLAN select `DATA_VALUE` from `DATA_BIN_VALUE` where `DATA_TYPE`='t'"
                             " and DATA_KEY like 'item.%' and DATA_ADDTIME <= datetime(CURRENT_TIMESTAMP, 'localtime')"
                             " order by DATA_ADDTIME desc, `ID` desc limit 5");
    ASSERT_TRUE(plan.has_value());
    std::string steps;
    for (const auto& row : *plan)
        steps += row.at("detail") + "\n";
    EXPECT_NE(steps.find("DATA_BIN_VALUE_type_time"), std::string::npos) << steps;
    EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << "no sort: " << steps;
}

TEST_F(DataDBKvPairTest, SettingAgainUpdatesTheValueAndItsTime)
{
    EXPECT_GT(db_->setStrValue(kType, "token", std::string("one")), 0);
    // Ages the row by two hours so that the time check below can fail: an update that changed only
    // the value would leave it far outside the 60 second window.
    dateRow("DATA_STR_VALUE", "token", -7200);
    EXPECT_EQ(db_->setStrValue(kType, "token", std::string("two")), 1) << "an update reports one changed row";
    EXPECT_EQ(rows("DATA_STR_VALUE", kType), 1);
    EXPECT_EQ(db_->getStrValue(kType, "token"), "two");
    // No where clause is needed, as the table holds a single row here. The comparison comes back
    // as the text "1" when true.
    EXPECT_EQ(
        db_->get_cell("select DATA_ADDTIME >= datetime('now','localtime','-60 seconds') from DATA_STR_VALUE"), "1");

    // A missing optional is different from an empty string: it must neither overwrite "two" nor
    // create a row, while an empty string is a value of its own and is stored.
    EXPECT_EQ(db_->setStrValue(kType, "token", std::nullopt), 0) << "a missing text stores nothing";
    EXPECT_EQ(db_->getStrValue(kType, "token"), "two");
    EXPECT_EQ(db_->setBinValue(kType, "blob", std::nullopt), 0);
    EXPECT_FALSE(db_->hasBinItem(kType, "blob"));
}

TEST_F(DataDBKvPairTest, ValuesOfEachTableRoundTrip)
{
    // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
    // before the minus sign is applied.
    db_->setIntValue(kType, "n", -2147483647 - 1);
    db_->setStrValue(kType, "empty", std::string());
    // Zero bytes at the start and the end would cut the block short if it were handled as a C
    // string anywhere on the way.
    db_->setBinValue(kType, "bytes", DataSQLiteDB::Bytes { 0, 1, 2, 0 });
    db_->setBinValue(kType, "none", DataSQLiteDB::Bytes {});
    EXPECT_EQ(db_->getIntValue(kType, "n"), -2147483647 - 1);
    EXPECT_TRUE(db_->hasStrItem(kType, "empty"));
    EXPECT_EQ(db_->getBinValue(kType, "bytes"), (DataSQLiteDB::Bytes { 0, 1, 2, 0 }));
    EXPECT_EQ(db_->getBinValue(kType, "none"), DataSQLiteDB::Bytes {}) << "an empty block is not a missing one";

    // Each table is its own namespace.
    EXPECT_FALSE(db_->hasIntItem(kType, "empty"));
    // A missing text reads as "", the same as a stored empty one, so only hasStrItem can tell the
    // two apart.
    EXPECT_EQ(db_->getStrValue(kType, "n"), "");
}

TEST_F(DataDBKvPairTest, MissingValuesAndEmptyNames)
{
    db_->setStrValue(kType, "k", std::string("v"));
    struct Case {
        std::string type, key;
    };
    // The row "k" exists, so an empty type or key that was dropped from the condition instead of
    // refused would find "v" here.
    for (const Case& c : { Case { kType, "missing" }, Case { "", "k" }, Case { kType, "" } }) {
        EXPECT_EQ(db_->getStrValue(c.type, c.key), "");
        EXPECT_EQ(db_->getIntValue(c.type, c.key), 0);
        EXPECT_FALSE(db_->getBinValue(c.type, c.key).has_value());
        EXPECT_FALSE(db_->hasStrItem(c.type, c.key));
        EXPECT_EQ(db_->removeStrItem(c.type, c.key), 0);
    }
    EXPECT_EQ(db_->setStrValue("", "k", std::string("v")), 0);
    EXPECT_EQ(db_->setStrValue(kType, "", std::string("v")), 0);
    // The table name is an argument of this call, so a name outside the known ones has to be
    // turned down before it reaches a statement.
    EXPECT_EQ(db_->setItemValue("USER_TRACE", kType, "k", std::string("v")), 0) << "only the three tables";
}

TEST_F(DataDBKvPairTest, TypesAndKeysWithQuotesWildcardsAndChineseAreExact)
{
    // The quotes, backtick and semicolon would break a statement pasted together from text, and %
    // and _ would widen a LIKE comparison.
    const std::pair<std::string, std::string> cases[] = {
        { "O'Neil", "it's" },
        { "type\"dq", "key`bq" },
        { "50%", "100%" },
        { "a_b", "x_y" },
        { "家长", "晨检记录" },
        { "semi; DROP TABLE DATA_STR_VALUE; --", "' or '1'='1" },
        { "back\\slash", "item.%" },
    };
    // Numbers the values so that each pair has its own. The counter restarts at 0 before the
    // reading loop, which must walk the cases in the same order.
    int n = 0;
    for (const auto& [type, key] : cases) {
        EXPECT_GT(db_->setStrValue(type, key, "value " + std::to_string(n++)), 0) << type;
    }
    // Near misses of the wildcards must not match.
    db_->setStrValue("axb", "xzy", std::string("other"));
    db_->setStrValue("50x", "100x", std::string("other"));
    n = 0;
    for (const auto& [type, key] : cases) {
        EXPECT_EQ(db_->getStrValue(type, key), "value " + std::to_string(n++)) << type;
        EXPECT_EQ(rows("DATA_STR_VALUE", type), 1) << type;
    }
    // Read as a pattern, "a_b" would also match "axb" and "50%" would match "50x". A count of 1
    // and the surviving neighbours show that removing and clearing compare exactly.
    EXPECT_EQ(db_->removeStrItem("a_b", "x_y"), 1);
    EXPECT_EQ(db_->getStrValue("axb", "xzy"), "other");
    EXPECT_EQ(db_->clearStrData("50%"), 1);
    EXPECT_EQ(db_->getStrValue("50x", "100x"), "other");
    EXPECT_TRUE(db_->hasTable("DATA_STR_VALUE"));
}

TEST_F(DataDBKvPairTest, ExpiryBySeconds)
{
    const char* table = "DATA_STR_VALUE";
    // Rebuilds the same state for each step: "recent" dated now, "old" two hours back, "future"
    // two hours ahead. The row of type OTHER shares the key "old", so dateRow ages it as well, and
    // only its type can keep it from expiring.
    auto fill = [&] {
        db_->clearStrData(kType);
        for (const char* key : { "recent", "old", "future" })
            db_->setStrValue(kType, key, std::string(key));
        db_->setStrValue("OTHER", "old", std::string("other type"));
        dateRow(table, "old", -7200);
        dateRow(table, "future", 7200);
    };

    fill();
    // An empty key means every key of the type. "old" goes because its 7200 seconds exceed the
    // limit of 3600.
    EXPECT_TRUE(db_->clearStrDataType(kType, "", 3600));
    EXPECT_TRUE(db_->hasStrItem(kType, "recent"));
    EXPECT_FALSE(db_->hasStrItem(kType, "old"));
    EXPECT_FALSE(db_->hasStrItem(kType, "future")) << "a row dated in the future is invalid";
    EXPECT_TRUE(db_->hasStrItem("OTHER", "old"));

    fill();
    // With a key named, the future-dated row is left alone too, so "recent" and "future" are the
    // two that remain.
    EXPECT_TRUE(db_->clearStrDataType(kType, "old", 3600));
    EXPECT_EQ(rows(table, kType), 2) << "only the named key goes";

    fill();
    // Zero seconds leaves no minimum age, so even a row stored a moment ago is deleted.
    EXPECT_TRUE(db_->clearStrDataType(kType, "recent", 0));
    EXPECT_EQ(rows(table, kType), 2);
    EXPECT_TRUE(db_->clearStrDataType(kType, "", 0));
    EXPECT_EQ(rows(table, kType), 0) << "zero seconds deletes every row of the type";
    // An empty key widens the call to the whole type, but an empty type is refused and does not
    // widen it to the whole table.
    EXPECT_FALSE(db_->clearStrDataType("", "", 0));

    fill();
    // Judges only whether the date is possible, not the age: "old" stays although it is two hours
    // old.
    EXPECT_TRUE(db_->removeInvalidItems(table, kType));
    EXPECT_FALSE(db_->hasStrItem(kType, "future"));
    EXPECT_EQ(rows(table, kType), 2);
}

TEST_F(DataDBKvPairTest, ItemPatternsExpireOnlyTheirOwnPrefix)
{
    for (const char* key : { "item.a", "item.b", "items.a", "itemX" })
        db_->setBinValue(kType, key, DataSQLiteDB::Bytes { 1 });
    // Expiry reads % in the key as a wildcard, unlike the get and set calls, which take the key
    // "item.%" literally. The dot belongs to the prefix, so "items.a" and "itemX" do not match.
    EXPECT_TRUE(db_->clearBinDataType(kType, "item.%", 0));
    EXPECT_FALSE(db_->hasBinItem(kType, "item.a"));
    EXPECT_FALSE(db_->hasBinItem(kType, "item.b"));
    EXPECT_TRUE(db_->hasBinItem(kType, "items.a"));
    EXPECT_TRUE(db_->hasBinItem(kType, "itemX"));
    EXPECT_TRUE(db_->clearBinDataType(kType, "items.%", 0));
    EXPECT_FALSE(db_->hasBinItem(kType, "items.a"));
    // Asked without a key, after the two patterns have left "itemX" as the only row of the type.
    EXPECT_TRUE(db_->hasBinItem(kType));
}

TEST_F(DataDBKvPairTest, KeepsOnlyTheNewestRows)
{
    const char* table = "DATA_BIN_VALUE";
    for (int i = 0; i < 8; ++i) {
        std::string key = "k" + std::to_string(i);
        db_->setBinValue(kType, key, DataSQLiteDB::Bytes { static_cast<std::uint8_t>(i) });
        // Spaces the rows one second apart, k0 at 1000 seconds ago up to k7 at 993. Stored within
        // the same second they would tie, and the newest five would not be defined by time.
        dateRow(table, key, -1000 + i);
    }
    // A limit above the number of rows deletes nothing. The limit of 5 below then drops k0, k1 and
    // k2.
    EXPECT_TRUE(db_->keepItemsWithOnlyNewest(table, kType, 10));
    EXPECT_EQ(rows(table, kType), 8);
    EXPECT_TRUE(db_->keepItemsWithOnlyNewest(table, kType, 5));
    EXPECT_EQ(rows(table, kType), 5);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(db_->hasBinItem(kType, "k" + std::to_string(i)), i >= 3) << i;

    EXPECT_EQ(db_->getFirstBinItem(kType), DataSQLiteDB::Bytes { 3 }) << "the oldest remaining row";
    // Moves k3 ten minutes ahead, which leaves k4 as the oldest row with a possible date.
    dateRow(table, "k3", 600);
    EXPECT_EQ(db_->getFirstBinItem(kType), DataSQLiteDB::Bytes { 4 }) << "rows dated in the future are skipped";
    EXPECT_FALSE(db_->getFirstBinItem("NONE").has_value());
}

TEST_F(DataDBKvPairTest, SizesCountRowsAndValueLengths)
{
    EXPECT_EQ(db_->getSizeOfTable("DATA_BIN_VALUE"), 0);
    db_->setBinValue("T", "ab", DataSQLiteDB::Bytes(100, 7));
    db_->setBinValue("T", "cd", DataSQLiteDB::Bytes(50, 7));
    db_->setBinValue("U", "ef", DataSQLiteDB::Bytes(10, 7));
    // Each row is charged a flat 352 on top of its value length: 1056 for three rows plus 100 + 50
    // + 10 gives 1216.
    EXPECT_EQ(db_->getSizeOfTable("DATA_BIN_VALUE"), 3 * 352 + 160);
    EXPECT_EQ(db_->getSizeOfTable(""), 0);
    // length(ID) + length(TYPE) + length(VALUE) + length(KEY)
    EXPECT_EQ(db_->getBinSize("T", ""), (1 + 1 + 100 + 2) + (1 + 1 + 50 + 2));
    // The row "cd" alone comes to 54. The sum above, 104 + 54 = 158, shows that an empty key adds
    // up the whole type, while an empty type counts as nothing.
    EXPECT_EQ(db_->getBinSize("T", "cd"), 1 + 1 + 50 + 2);
    EXPECT_EQ(db_->getBinSize("", ""), 0);

    db_->cleanAllDataWithDataType("T");
    // Only the row of type U is left, so one flat charge and its ten bytes remain.
    EXPECT_EQ(db_->getSizeOfTable("DATA_BIN_VALUE"), 352 + 10);
}

TEST_F(DataDBKvPairTest, ManyThreadsLoseNoValueAndTearNoRecord)
{
    constexpr int kThreads = 6;
    constexpr int kWrites = 40;
    // Workers only count problems, in atomics because they share them. The expectations run on the
    // main thread after every worker has been joined.
    std::atomic<int> torn { 0 };
    std::atomic<int> missing { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Takes t by value, since the loop changes its own t while the threads are already
        // running.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWrites; ++i) {
                std::string key = "t" + std::to_string(t) + "." + std::to_string(i);
                // The key belongs to this thread alone, so reading back anything but the value
                // just written means a write was lost or crossed with another.
                db_->setStrValue(kType, key, key);
                // Every writer rewrites one shared record with a uniform block.
                db_->setBinValue(kType, "shared", DataSQLiteDB::Bytes(4096, static_cast<std::uint8_t>(t)));
                if (db_->getStrValue(kType, key) != key)
                    ++missing;
                // The block may come from any thread, so its content is not predictable, but it
                // must be 4096 equal bytes. A mix of two writers would give a lower count. The
                // size is tested before front(), which needs a non-empty block.
                auto shared = db_->getBinValue(kType, "shared");
                if (!shared || shared->size() != 4096
                    || std::count(shared->begin(), shared->end(), shared->front()) != 4096)
                    ++torn;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(torn, 0);
    // 6 threads with 40 keys each leave 240 text rows, while the 240 writes of the shared record
    // must end in a single row and not in duplicates.
    EXPECT_EQ(rows("DATA_STR_VALUE", kType), kThreads * kWrites);
    EXPECT_EQ(rows("DATA_BIN_VALUE", kType), 1);
}

TEST_F(DataDBKvPairTest, TwoConnectionsWritingTheSameKeysLoseNothing)
{
    // A second store on the same file has its own connection, so the two writers meet at SQLite's
    // file lock and not inside one object.
    DataDBKvPair second("kv.db", path());
    std::atomic<int> failed { 0 };
    auto writer = [&](DataDBKvPair& db, const std::string& prefix) {
        for (int i = 0; i < 30; ++i) {
            // i % 5 makes both writers hit the same five keys, shared0 to shared4, six times each.
            // The prefixed keys below are private to one writer.
            if (db.setIntValue(kType, "shared" + std::to_string(i % 5), i) <= 0)
                ++failed;
            if (db.setIntValue(kType, prefix + std::to_string(i), i) <= 0)
                ++failed;
        }
    };
    // std::thread copies its arguments, so the stores are passed through std::ref.
    std::thread a(writer, std::ref(*db_), "a");
    std::thread b(writer, std::ref(second), "b");
    a.join();
    b.join();
    EXPECT_EQ(failed, 0);
    // Five shared keys exist once each despite both writers inserting them, plus 30 private keys
    // per writer: 65.
    EXPECT_EQ(rows("DATA_INT_VALUE", kType), 5 + 30 + 30);
}

namespace {

// The store with another program in a write (BEGIN IMMEDIATE) on it, and
// the app's main thread writing: nothing waits for the lock.
class DataDBKvPairHeldTest : public testing_support::EnvironmentTest {
protected:
    // Seeds the rows before any lock exists, so they are in the file and later checks can tell an
    // old value on disk from a queued new one.
    DataDBKvPairHeldTest()
    {
        db_->setStrValue(kType, "kept", "old");
        db_->setStrValue(kType, "gone", "old");
        db_->setIntValue(kType, "count", 1);
        db_->saveItemCache("MESSAGES", "m1", DataItem::fromDictionary({ { "id", "m1" } }));
        db_->setStrValue("OTHER", "a", "old");
    }
    // Runs before the members are destroyed, so the lock is gone by the time db_ closes, even when
    // a test stopped early at a failed assertion.
    ~DataDBKvPairHeldTest() override { release(); }

    // BEGIN IMMEDIATE takes the write lock at once and not at the first write. The update sets a
    // column to itself, so no value changes, and the transaction stays open until release().
    void hold()
    {
        ASSERT_EQ(sqlite3_open(path().c_str(), &other_), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE; UPDATE DATA_STR_VALUE SET DATA_ADDTIME=DATA_ADDTIME;", nullptr,
                      nullptr, nullptr),
            SQLITE_OK);
    }
    // Closing the connection rolls its open transaction back, which frees the lock. Resetting the
    // pointer lets a test call this and the destructor call it again.
    void release()
    {
        if (other_)
            sqlite3_close(other_);
        other_ = nullptr;
    }
    std::string path() const { return dir_.path() + "/kv.db"; }
    // What another connection reads from the file.
    std::string onDisk(const std::string& type, const std::string& key)
    {
        // Opens a new store for each read, because db_ answers from its queue first and would hide
        // what has not been written yet.
        DataDBKvPair reader("kv.db", path());
        return reader.getStrValue(type, key);
    }

    TempDir dir_;
    std::unique_ptr<DataDBKvPair> db_ = std::make_unique<DataDBKvPair>("kv.db", dir_.path() + "/kv.db");
    sqlite3* other_ = nullptr;
};

} // namespace

TEST_F(DataDBKvPairHeldTest, MainThreadWritesWaitInAQueueAndLandInOrderAfterTheLock)
{
    hold();
    // Every kind of write of the main thread, each read back at once.
    EXPECT_GT(db_->setStrValue(kType, "kept", "new"), 0);
    // Two queued writes of one key: the later must win both in the answers and in the file.
    EXPECT_GT(db_->setStrValue(kType, "fresh", "v1"), 0);
    EXPECT_GT(db_->setStrValue(kType, "fresh", "v2"), 0);
    EXPECT_GT(db_->removeStrItem(kType, "gone"), 0);
    EXPECT_GT(db_->setIntValue(kType, "count", 7), 0);
    EXPECT_TRUE(db_->saveItemCache("MESSAGES", "m2", DataItem::fromDictionary({ { "id", "m2" } })));
    // The order matters here: the clearing must remove m1, which is on disk, and m2, which is
    // still queued, but not m3, which is saved after it.
    EXPECT_TRUE(db_->clearItemDataType("MESSAGES", "", 0));
    EXPECT_TRUE(db_->saveItemCache("MESSAGES", "m3", DataItem::fromDictionary({ { "id", "m3" } })));
    EXPECT_GT(db_->setStrValue("OTHER", "b", "new"), 0);
    // Covers "a" on disk and "b" in the queue. Only a negative result would be a failure.
    EXPECT_GE(db_->clearStrData("OTHER"), 0);
    // Expiry is left for later, not waited for.
    EXPECT_FALSE(db_->clearStrDataType(kType, "", 3600));

    EXPECT_EQ(db_->lockWaitCount(), 0u);
    EXPECT_EQ(db_->failureCount(), 0u) << "a queued write is not a failure";
    EXPECT_EQ(db_->getStrValue(kType, "kept"), "new");
    EXPECT_EQ(db_->getStrValue(kType, "fresh"), "v2");
    EXPECT_EQ(db_->getStrValue(kType, "gone"), "");
    EXPECT_FALSE(db_->hasStrItem(kType, "gone"));
    EXPECT_EQ(db_->getIntValue(kType, "count"), 7);
    EXPECT_EQ(db_->getItemCache("MESSAGES", "m1"), nullptr);
    EXPECT_EQ(db_->getItemCache("MESSAGES", "m2"), nullptr);
    ASSERT_NE(db_->getItemCache("MESSAGES", "m3"), nullptr);
    EXPECT_EQ(db_->getStrValue("OTHER", "a"), "");
    EXPECT_EQ(db_->getStrValue("OTHER", "b"), "");
    EXPECT_EQ(onDisk(kType, "kept"), "old") << "nothing written while the lock is held";

    // Three retry intervals pass with the lock still held. The writes must stay queued, and the
    // retries must not wait for the lock either.
    advance(DataDBKvPair::kRetrySeconds * 3);
    EXPECT_GT(db_->pendingWriteCount(), 0u);
    EXPECT_EQ(db_->lockWaitCount(), 0u);

    // Once the lock is free, a single interval is enough to empty the whole queue.
    release();
    advance(DataDBKvPair::kRetrySeconds);
    EXPECT_EQ(db_->pendingWriteCount(), 0u);
    EXPECT_EQ(onDisk(kType, "kept"), "new");
    EXPECT_EQ(onDisk(kType, "fresh"), "v2");
    EXPECT_EQ(onDisk(kType, "gone"), "");
    EXPECT_EQ(onDisk("OTHER", "a"), "");
    EXPECT_EQ(onDisk("OTHER", "b"), "");
    // A fresh store knows only the file, so finding m3 without m1 and m2 shows that the queue was
    // written in the order of the calls.
    DataDBKvPair reader("kv.db", path());
    EXPECT_EQ(reader.getIntValue(kType, "count"), 7);
    EXPECT_EQ(reader.getItemCache("MESSAGES", "m1"), nullptr);
    EXPECT_EQ(reader.getItemCache("MESSAGES", "m2"), nullptr);
    EXPECT_NE(reader.getItemCache("MESSAGES", "m3"), nullptr);
}

// Writes still queued when the store closes are made then, not lost.
TEST_F(DataDBKvPairHeldTest, QueuedWritesAreMadeWhenTheStoreCloses)
{
    hold();
    db_->setStrValue(kType, "kept", "at close");
    ASSERT_EQ(db_->pendingWriteCount(), 1u);
    // The lock has to go before the store closes; otherwise the close would take the journal path
    // tested below.
    release();
    db_.reset();
    EXPECT_EQ(onDisk(kType, "kept"), "at close");
}

// Closing while the other program still holds the lock past the bounded
// wait: the queued writes go to a journal beside the file, and the next
// opening of the store writes them first, in order.
TEST_F(DataDBKvPairHeldTest, WritesQueuedAtACloseUnderTheLockAreMadeAtTheNextOpening)
{
    hold();
    db_->setStrValue(kType, "kept", "at quit");
    db_->removeStrItem(kType, "gone");
    db_->setIntValue(kType, "count", 42);
    // Includes a zero byte and 255, so the journal has to keep raw bytes and their length.
    db_->setBinValue(kType, "blob", DataSQLiteDB::Bytes { 0, 1, 2, 255 });
    db_->clearStrData("OTHER");
    // One entry per call: a removal and the clearing of a whole type are queued like the three
    // values.
    ASSERT_EQ(db_->pendingWriteCount(), 5u);
    db_.reset();
    const std::string journal = KvJournal::pathFor(path());
    ASSERT_TRUE(std::filesystem::exists(journal)) << "the writes were kept";
    // Masking drops the special mode bits. The rest must be exactly read and write for the owner,
    // since the journal holds stored values in a file of its own.
    EXPECT_EQ(std::filesystem::status(journal).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Opened again while the lock is still held: the journal's values answer
    // at once, and land when the lock is gone.
    db_ = std::make_unique<DataDBKvPair>("kv.db", path());
    EXPECT_EQ(db_->getStrValue(kType, "kept"), "at quit");
    EXPECT_EQ(db_->getIntValue(kType, "count"), 42);
    // The five entries were taken from the journal into the queue and, with the lock held, none
    // has been written yet.
    EXPECT_EQ(db_->pendingWriteCount(), 5u);
    release();
    advance(DataDBKvPair::kRetrySeconds);
    EXPECT_EQ(db_->pendingWriteCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(journal)) << "written, so let go";
    db_.reset();

    // Reads with plain sqlite3, because opening a store would first apply a leftover journal and
    // hide a write that never reached the file.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &raw), SQLITE_OK);
    // Answers "(none)" when there is no row or the statement fails, which sets a removed row apart
    // from an empty value. SQLite converts numbers to text here, so counts compare as strings.
    auto cell = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out = "(none)";
        if (sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            out.assign(reinterpret_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    };
    EXPECT_EQ(cell("select DATA_VALUE from DATA_STR_VALUE where DATA_KEY='kept'"), "at quit");
    EXPECT_EQ(cell("select DATA_VALUE from DATA_STR_VALUE where DATA_KEY='gone'"), "(none)");
    EXPECT_EQ(cell("select DATA_VALUE from DATA_INT_VALUE where DATA_KEY='count'"), "42");
    // For a blob, length() counts bytes past any zero byte, so all four must have arrived.
    EXPECT_EQ(cell("select length(DATA_VALUE) from DATA_BIN_VALUE where DATA_KEY='blob'"), "4");
    EXPECT_EQ(cell("select count(*) from DATA_STR_VALUE where DATA_TYPE='OTHER'"), "0");
    sqlite3_close(raw);
}

// A journal that is not the store's own (cut short, or naming another
// table, which would become part of a statement) is never written.
TEST_F(DataDBKvPairHeldTest, AForeignOrCutJournalIsNotWritten)
{
    // Closes with an empty queue, so the journal read below is the one each case saves.
    db_.reset();
    const std::string journal = KvJournal::pathFor(path());
    struct Case {
        const char* name;
        std::vector<KvJournal::Entry> entries;
        std::size_t cut;
    };
    // The first table name closes the backtick quote and carries a second statement. The other
    // entry names a real table and is spoiled only by losing its last three bytes.
    const Case cases[] = {
        { "another table", { { "DATA_STR_VALUE` ; drop table `DATA_INT_VALUE", kType, "kept", std::string("x") } }, 0 },
        { "cut short", { { "DATA_STR_VALUE", kType, "kept", std::string("cut") } }, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(KvJournal::save(journal, c.entries));
        // A cut of 0 leaves the file whole, so the first case can only be rejected for its table
        // name.
        if (c.cut)
            std::filesystem::resize_file(journal, std::filesystem::file_size(journal) - c.cut);
        DataDBKvPair store("kv.db", path());
        EXPECT_EQ(store.pendingWriteCount(), 0u);
        EXPECT_EQ(store.getStrValue(kType, "kept"), "old");
        // The integer is still readable, so the table named in the first case was not dropped.
        EXPECT_EQ(store.getIntValue(kType, "count"), 1);
    }
}
