/*
 * Tests typed views onto the app's databases, each bound to one type name and one database. A view
 * stores texts, numbers, flags and raw bytes under the given key, and archives records, replies
 * and lists as byte blocks under keys of their own. The tests write through a view and read back
 * through it, or go to the database object underneath to count rows, change their dates or list
 * the newest records.
 */
#include "kit/db/DataDbType.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/db/DataAppCacheDB.h"
#include "kit/db/DataAppCoreDB.h"
#include "platform/os/Log.h"
#include "support/EnvironmentTest.h"

#include <thread>

using DataDbTypeTest = testing_support::EnvironmentTest;

TEST_F(DataDbTypeTest, OneSharedViewPerTypeAndDatabase)
{
    auto core = DataDbType::coreType("Index");
    // Asking again must give the same object, while the same name in another database gives a
    // different one.
    EXPECT_EQ(DataDbType::coreType("Index"), core);
    auto cache = DataDbType::cacheType("Index");
    EXPECT_NE(cache, core);
    EXPECT_NE(DataDbType::dictType("Index"), cache);
    EXPECT_EQ(core->dataType(), "Index");

    core->setString("core value", "k");
    EXPECT_EQ(cache->getString("k"), "") << "the cache database is another file";
    // The view's name is used as the row's type, so the database finds the value under "Index" and
    // "k".
    EXPECT_EQ(AppCoreInfo::getCoreDB()->getStrValue("Index", "k"), "core value");
}

TEST_F(DataDbTypeTest, NumbersFlagsAndTexts)
{
    auto store = DataDbType::coreType("STORE_CORE_CLIENT_VERSION_INFO");
    // The number is beyond 32 bits, so it is kept as decimal text. getInt looks in the integer
    // table, finds no row there and gives 0.
    store->setLong(9000000000, "big");
    EXPECT_EQ(store->getString("big"), "9000000000");
    EXPECT_EQ(store->getLong("big"), 9000000000);
    EXPECT_EQ(store->getInt("big"), 0) << "64-bit numbers live in the text table";

    store->setLong(-42, "negative");
    EXPECT_EQ(store->getLong("negative"), -42);
    // Reading a number takes the leading digits, skips a space before them and ignores what
    // follows. Text without a number gives 0, the same as a missing key.
    for (const auto& [text, value] :
        { std::pair<std::string, std::int64_t> { "abc", 0 }, { "12abc", 12 }, { " 7", 7 } }) {
        store->setString(text, "text");
        EXPECT_EQ(store->getLong("text"), value) << text;
    }
    EXPECT_EQ(store->getLong("missing"), 0);

    store->setBool(true, "PushStatus");
    EXPECT_TRUE(store->getBool("PushStatus"));
    store->setBool(false, "PushStatus");
    EXPECT_FALSE(store->getBool("PushStatus"));
    EXPECT_FALSE(store->getBool("missing"));

    store->setInt(-7, "n");
    EXPECT_EQ(store->getInt("n"), -7);
    // The key still holds " 7" from the last round of the loop above.
    store->setString(std::nullopt, "text");
    EXPECT_EQ(store->getString("text"), " 7") << "a missing text keeps the older value";
}

TEST_F(DataDbTypeTest, RecordsRepliesAndListsRoundTrip)
{
    auto store = DataDbType::coreType("CORE_USER_INFO");
    auto user = DataItem::fromDictionary({ { "userId", "42" }, { "name", "王老师" }, { "role", 5 } });
    store->setDataItem(user, "UserInfo");
    auto read = store->getDataItem("UserInfo");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->equals(user));

    auto reply = DataResult::create();
    reply->addItem(DataItem::fromDictionary({ { "id", 1 } }));
    // One item with a total of 9 makes a reply whose total cannot be worked out from its items.
    reply->setTotalCount(9);
    store->setDataResult(reply, "page");
    auto readReply = store->getDataResult("page");
    ASSERT_TRUE(readReply);
    EXPECT_TRUE(readReply->equals(reply));

    auto list = DataItemArray::create();
    list->addObject(DataItem::fromDictionary({ { "title", "晨检" } }));
    store->setDataItemArray(list, "categories");
    auto readList = store->getDataItemArray("categories");
    ASSERT_TRUE(readList);
    EXPECT_TRUE(readList->equals(list));

    store->setDataItem(nullptr, "UserInfo");
    EXPECT_TRUE(store->getDataItem("UserInfo")) << "a missing record keeps the older one";
    EXPECT_FALSE(store->getDataItem("missing"));
    EXPECT_FALSE(store->getDataResult("UserInfo")) << "records and replies use their own keys";

    // A blob that is not an archive reads as none.
    store->setBinData(DataBytes { 1, 2, 3 }, "item.junk");
    // Records are stored under "item." plus the key, so this reads the three bytes just stored as
    // "item.junk".
    EXPECT_FALSE(store->getDataItem("junk"));
}

TEST_F(DataDbTypeTest, RemoveAllByKeyRemovesEveryFormOfThatKeyOnly)
{
    auto store = DataDbType::coreType("CORE_USER_INFO");
    // Writes one text row, one integer row and four binary rows for a key: the raw bytes, the
    // record, the reply and the list.
    auto fill = [&](const std::string& key) {
        store->setString("t", key);
        store->setInt(1, key);
        store->setBinData(DataBytes { 1 }, key);
        store->setDataItem(DataItem::fromDictionary({ { "a", 1 } }), key);
        store->setDataResult(DataResult::create(), key);
        store->setDataItemArray(DataItemArray::create(), key);
    };
    fill("PASS");
    fill("userId");
    store->removeAllByKey("PASS");

    auto db = AppCoreInfo::getCoreDB();
    for (const char* table : { "DATA_STR_VALUE", "DATA_INT_VALUE", "DATA_BIN_VALUE" }) {
        // The pattern also finds the archived forms, whose keys carry a prefix before "PASS".
        EXPECT_EQ(db->tableRows(table, { "DATA_KEY like '%PASS%'" }), 0) << table;
    }
    // All four binary rows of the other key must survive.
    EXPECT_EQ(db->tableRows("DATA_BIN_VALUE", { "DATA_KEY like '%userId%'" }), 4);
    EXPECT_EQ(store->getString("userId"), "t");
    EXPECT_TRUE(store->getDataItemArray("userId"));
}

TEST_F(DataDbTypeTest, NewestRecordsComeFirstAndRepliesAreLeftOut)
{
    auto db = AppCoreInfo::getCacheDB();
    auto store = DataDbType::cacheType("LIBDB_CORE_APP_MESSAGES");
    for (int i = 0; i < 4; ++i) {
        store->setDataItem(DataItem::fromDictionary({ { "n", i } }), "m" + std::to_string(i));
        // Dates m0 ten seconds back and m3 seven, since rows saved within one second would tie.
        // The update goes by the stored key, so it needs the "item." prefix.
        db->execute({ "update DATA_BIN_VALUE set DATA_ADDTIME=datetime('now','localtime',?) where DATA_KEY=?",
            { std::to_string(i - 10) + " seconds", "item.m" + std::to_string(i) } });
    }
    // Stored last and dated now, this is the newest row of the type, yet the list below must start
    // with m3.
    store->setDataResult(DataResult::create(), "newest");

    auto newest = db->getNewestItemCacheList(db->TABLE_BIN_VALUE(), "LIBDB_CORE_APP_MESSAGES", 2);
    ASSERT_TRUE(newest);
    ASSERT_EQ(newest->getItemsCount(), 2u);
    EXPECT_EQ(newest->getItem(0)->getInt("n"), 3);
    EXPECT_EQ(newest->getItem(1)->getInt("n"), 2);
    // An unknown type gives an empty list and not null, so callers can ask for its count directly.
    EXPECT_EQ(db->getNewestItemCacheList(db->TABLE_BIN_VALUE(), "NONE", 2)->getItemsCount(), 0u);

    EXPECT_TRUE(db->clearItemDataType("LIBDB_CORE_APP_MESSAGES", "", 0));
    EXPECT_FALSE(store->getDataItem("m3"));
    EXPECT_TRUE(store->getDataResult("newest")) << "only record archives expire with an empty key";
}

TEST_F(DataDbTypeTest, ThreadsSharingAStoreLoseNothing)
{
    auto store = DataDbType::coreType("Index");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            // Each thread fetches the view itself, so the lookup runs concurrently as well as the
            // writes.
            auto view = DataDbType::coreType("Index");
            for (int i = 0; i < 25; ++i)
                view->setLong(t * 1000 + i, "k" + std::to_string(t) + "-" + std::to_string(i));
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t) {
        // Each value encodes its thread and step, for example 3024 for "k3-24", so a value stored
        // under the wrong key shows up as well as a lost one.
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(store->getLong("k" + std::to_string(t) + "-" + std::to_string(i)), t * 1000 + i);
    }
}

TEST_F(DataDbTypeTest, DebugSwitchesNameTheStoresAndTheMissingTranslations)
{
    auto& settings = AppSettings::current();
    std::vector<std::string> lines;
    env().log().setLevel(os::Log::Level::Debug);
    // Keeps only lines starting with the two prefixes, because other code may log through the same
    // sink. rfind with position 0 tests only the start of the line.
    env().log().setSink([&](os::Log::Level, const std::string&, const std::string& line) {
        if (line.rfind("DataType: ", 0) == 0 || line.rfind("MISS-LANGUAGE: ", 0) == 0)
            lines.push_back(line);
    });
    auto store = DataDbType::coreType("Index");
    store->setString("v", "k");
    AppCoreInfo::getLocalizedString("no_such_text_key");
    EXPECT_TRUE(lines.empty()) << "nothing while the switches are off";

    settings.APP_DEBUG_ENABLED = true;
    settings.APP_DEBUG_PRINT_DATA_TYPE_NAME = true;
    settings.APP_DEBUG_PRINT_MISS_LAN = true;
    store->setString("v", "k");
    EXPECT_EQ(store->getString("k"), "v");
    AppCoreInfo::getLocalizedString("no_such_text_key");
    // The write and the read each log the type name once, followed by the missing text key. The
    // calls made before the switches were on left nothing behind.
    EXPECT_EQ(
        lines, (std::vector<std::string> { "DataType: Index", "DataType: Index", "MISS-LANGUAGE: no_such_text_key" }));
    // The sink refers to the local list of lines, so it must be removed before this function
    // returns.
    env().log().setSink(nullptr);
}
