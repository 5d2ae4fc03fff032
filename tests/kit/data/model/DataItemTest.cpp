#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include "support/EnvironmentTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

class DataItemTest : public testing_support::EnvironmentTest { };

TEST_F(DataItemTest, TypedGettersFollowTheRecordRules)
{
    auto item = DataItem::fromDictionary({
        { "one", 1.0 },
        { "zero", 0.0 },
        { "half", 2.5 },
        { "yes", true },
        { "no", false },
        { "big", std::int64_t { 1 } << 40 },
        { "text42", "42abc" },
        { "abc", "abc" },
        { "neg", " -17x" },
        { "null", DataNull {} },
        { "nested", DataItem::fromDictionary({ { "a", 1 } }) },
        { "hugeText", "99999999999999999999999" },
        { "huge", 1e300 },
        { "nan", std::numeric_limits<double>::quiet_NaN() },
    });
    struct Case {
        const char* key;
        std::string text;
        std::int32_t i;
        std::int64_t l;
    } cases[] = {
        { "one", "1", 1, 1 },
        { "zero", "0", 0, 0 },
        { "half", "2.5", 2, 2 },
        { "yes", "1", 1, 1 },
        { "no", "0", 0, 0 },
        { "big", "1099511627776", INT32_MAX, std::int64_t { 1 } << 40 },
        { "text42", "42abc", 42, 42 },
        { "abc", "abc", 0, 0 },
        { "neg", " -17x", -17, -17 },
        { "null", "", 0, 0 },
        { "missing", "", 0, 0 },
        { "hugeText", "99999999999999999999999", INT32_MAX, INT64_MAX },
        { "huge", "1e+300", INT32_MAX, INT64_MAX },
        { "nan", "nan", 0, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(item->getString(c.key), c.text) << c.key;
        EXPECT_EQ(item->getInt(c.key), c.i) << c.key;
        EXPECT_EQ(item->getLong(c.key), c.l) << c.key;
    }
    EXPECT_EQ(item->getInt("nested"), 0);
    EXPECT_NE(item->getString("nested").find("\"a\": 1"), std::string::npos);
    EXPECT_DOUBLE_EQ(item->getDouble("half"), 2.5);
    EXPECT_DOUBLE_EQ(item->getDouble("text42"), 42.0);
}

TEST_F(DataItemTest, GetBoolReadsTextsAndNumbers)
{
    struct Case {
        DataValue value;
        bool expected;
    } cases[] = {
        { "Yes", true },
        { "ON", true },
        { "y", true },
        { "TRUE", true },
        { "12", true },
        { "no", false },
        { "0", false },
        { "", false },
        { "abc", false },
        { 2, true },
        { 0, false },
        { 0.5, true },
        { true, true },
        { DataNull {}, false },
    };
    for (const auto& c : cases) {
        auto item = DataItem::create();
        item->setObject(c.value, "k");
        EXPECT_EQ(item->getBool("k"), c.expected) << c.value.asString();
    }
    EXPECT_FALSE(DataItem::create()->getBool("missing"));
}

TEST_F(DataItemTest, SettersKeepAbsentValuesOut)
{
    auto item = DataItem::create();
    item->setString("x", "s");
    item->setString(std::nullopt, "s");
    EXPECT_FALSE(item->hasKey("s"));

    auto nested = DataItem::create();
    item->setDataItem(nested, "d");
    item->setDataItem(nullptr, "d");
    EXPECT_EQ(item->getDataItem("d"), nested);
    item->setDataItemArray(nullptr, "a");
    item->setObject(DataValue(), "o");
    EXPECT_FALSE(item->hasKey("a"));
    EXPECT_FALSE(item->hasKey("o"));

    item->setInt(7, "from");
    item->syncDataFromKey("from", "to");
    EXPECT_EQ(item->getInt("to"), 7);
    item->syncDataFromKey("absent", "to");
    EXPECT_FALSE(item->hasKey("to"));
}

TEST_F(DataItemTest, KeysKeepTheirOrderAndLaterValuesWin)
{
    auto item = DataItem::create();
    for (int i = 0; i < 40; ++i)
        item->setInt(i, "k" + std::to_string(i));
    item->setInt(100, "k3");
    item->remove("k0");
    ASSERT_EQ(item->size(), 39u);
    EXPECT_EQ(item->allKeys().front(), "k1");
    EXPECT_EQ(item->getInt("k3"), 100);
    EXPECT_EQ(item->getInt("k39"), 39);
    EXPECT_FALSE(item->hasKey("k0"));
}

TEST_F(DataItemTest, MatchesValueAndBool)
{
    auto item = DataItem::fromDictionary({ { "id", 4 }, { "on", "yes" } });
    EXPECT_TRUE(item->matchesValue("4", "id"));
    EXPECT_FALSE(item->matchesValue("04", "id"));
    EXPECT_FALSE(item->matchesValue("", "missing"));
    EXPECT_TRUE(item->matchesBool(true, "on"));
    EXPECT_FALSE(item->matchesBool(false, "missing"));
}

TEST_F(DataItemTest, JsonBecomesATreeOfRecordsAndLists)
{
    auto item
        = DataItem::fromJSONString(R"({"a":{"b":[1,{"c":"d"}]},"n":null,"u":18446744073709551615,"a2":"x","a2":"y"})");
    auto a = item->getDataItem("a");
    ASSERT_TRUE(a);
    auto b = a->getDataItemArray("b");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->size(), 2u);
    EXPECT_EQ(b->getInt(0), 1);
    ASSERT_TRUE(b->getItem(1));
    EXPECT_EQ(b->getItem(1)->getString("c"), "d");
    EXPECT_EQ(item->getObject("n").kind(), DataValue::Kind::Null);
    // Above the signed range an integer keeps every digit.
    EXPECT_EQ(item->getObject("u").kind(), DataValue::Kind::Unsigned);
    EXPECT_EQ(item->getString("u"), "18446744073709551615");
    EXPECT_EQ(item->getLong("u"), INT64_MAX);
    EXPECT_EQ(item->getString("a2"), "y");
}

TEST_F(DataItemTest, BadJsonGivesAnEmptyRecord)
{
    std::string deep(100000, '[');
    std::string deepObject;
    for (int i = 0; i < 2000; ++i)
        deepObject += "{\"a\":";
    const std::string cases[] = {
        "",
        "[1,2]",
        "\"text\"",
        "{\"a\":1",
        "{\"a\":\"\xff\xfe\"}",
        "{\"a\":1e400,}",
        "{\"a\":NaN}",
        deep,
        deepObject,
        std::string("{\"a\":1}\0garbage", 15),
    };
    for (const auto& json : cases) {
        auto item = DataItem::fromJSONString(json);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isEmpty()) << json.substr(0, 40);
        auto list = DataItemArray::fromJSONString(json);
        ASSERT_TRUE(list);
    }
    EXPECT_TRUE(DataItemArray::fromJSONString("{}")->isEmpty());
}

TEST_F(DataItemTest, DeepestReadableReplyRoundTrips)
{
    auto nested = [](int depth) {
        std::string json = "{\"a\":" + std::string(static_cast<std::size_t>(depth), '[') + "1"
            + std::string(static_cast<std::size_t>(depth), ']') + "}";
        return DataItem::fromJSONString(json);
    };
    int depth = 200;
    while (!nested(depth + 1)->isEmpty())
        ++depth;
    ASSERT_LT(depth, 1000);
    auto item = nested(depth);
    ASSERT_FALSE(item->isEmpty());
    EXPECT_TRUE(DataItem::fromJSONString(item->toJSONString())->equals(item));
    auto archived = DataItem::fromData(item->toData());
    ASSERT_TRUE(archived);
    EXPECT_TRUE(archived->equals(item));
    EXPECT_TRUE(item->copy()->equals(item));
}

TEST_F(DataItemTest, JsonOutputLeavesOutWhatJsonCannotCarry)
{
    auto item = DataItem::fromDictionary({
        { "text", "中文" },
        { "n", 3 },
        { "null", DataNull {} },
        { "data", DataBytes { 1, 2 } },
        { "list", DataItemArray::fromArray({ 1, DataNull {}, "x" }) },
    });
    auto json = item->toJSONObject();
    EXPECT_FALSE(json->hasKey("null"));
    EXPECT_FALSE(json->hasKey("data"));
    EXPECT_EQ(json->getDataItemArray("list")->size(), 2u);

    auto back = DataItem::fromJSONString(item->toJSONString());
    EXPECT_TRUE(back->equals(json));
    EXPECT_NE(item->toJSONString().find("\n  "), std::string::npos) << "pretty-printed";

    auto bad = DataItem::fromDictionary({ { "x", std::numeric_limits<double>::infinity() } });
    EXPECT_EQ(bad->toJSONString(), "");
    auto notUtf8 = DataItem::fromDictionary({ { "x", "\xff" } });
    EXPECT_EQ(notUtf8->toJSONString(), "");
    EXPECT_EQ(DataItem::create()->debugDescription().rfind("<DataItem: ", 0), 0u);
}

// Small records and large ones are written alike: keys in their order, a
// key met twice once, with the value the record reads.
TEST_F(DataItemTest, JsonOutputKeepsKeyOrderAtAnySize)
{
    for (int count : { 3, 16, 17, 5000 }) {
        SCOPED_TRACE(count);
        std::string json = "{";
        for (int i = count; i > 0; --i)
            json += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        json += "\"k" + std::to_string(count) + "\":\"again\"}";
        auto item = DataItem::fromJSONString(json);
        auto written = item->toJSONString();
        ASSERT_FALSE(written.empty());
        std::size_t last = 0;
        for (int i = count; i > 0; --i) {
            std::string key = "\"k" + std::to_string(i) + "\"";
            auto at = written.find(key);
            ASSERT_NE(at, std::string::npos) << key;
            EXPECT_GE(at, last) << key;
            EXPECT_EQ(written.find(key, at + 1), std::string::npos) << key << " written twice";
            last = at;
        }
        auto back = DataItem::fromJSONString(written);
        EXPECT_EQ(back->getString("k" + std::to_string(count)), item->getString("k" + std::to_string(count)));
        EXPECT_EQ(back->getInt("k1"), 1);
    }
}

TEST_F(DataItemTest, UriStringEncodesKeysAndValues)
{
    struct Case {
        std::shared_ptr<DataItem> item;
        std::string expected;
    } cases[] = {
        { DataItem::create(), "" },
        { DataItem::fromDictionary({ { "name", "a b&c" }, { "n", 3 } }), "name=a%20b%26c&n=3" },
        { DataItem::fromDictionary({ { "k", ";/?:@&=$+{}<>," } }), "k=%3B%2F%3F%3A%40%26%3D%24%2B%7B%7D%3C%3E%2C" },
        { DataItem::fromDictionary({ { "keep", "-_.!~*'()" }, { "zh", "中" } }), "keep=-_.!~*'()&zh=%E4%B8%AD" },
        { DataItem::fromDictionary({ { "null", DataNull {} }, { "f", true }, { "d", 1.5 } }), "f=1&d=1.5" },
        { DataItem::fromDictionary({ { "a b", "1" } }), "a%20b=1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.item->toUriString(), c.expected);
}

TEST_F(DataItemTest, CopyIsDeepAndEqualsComparesKindsOfValue)
{
    auto item = DataItem::fromDictionary(
        { { "a", DataItem::fromDictionary({ { "b", 1 } }) }, { "l", DataItemArray::fromArray({ 1 }) } });
    auto copy = item->copy();
    EXPECT_TRUE(copy->equals(item));
    EXPECT_NE(copy->getDataItem("a"), item->getDataItem("a"));
    copy->getDataItem("a")->setInt(2, "b");
    EXPECT_EQ(item->getDataItem("a")->getInt("b"), 1);
    EXPECT_FALSE(copy->equals(item));

    auto text = DataItem::fromDictionary({ { "k", "1" } });
    auto number = DataItem::fromDictionary({ { "k", 1 } });
    auto real = DataItem::fromDictionary({ { "k", 1.0 } });
    EXPECT_FALSE(text->equals(number));
    EXPECT_TRUE(number->equals(real));
    EXPECT_FALSE(number->equals(DataItem::fromDictionary({ { "k", 1 }, { "x", 2 } })));
    EXPECT_FALSE(number->equals(DataItemPtr()));
}

TEST_F(DataItemTest, ArchiveRoundTripsEveryKind)
{
    auto result = DataResult::fromJSONString(R"({"result":true,"status":3,"items":[{"id":1}]})");
    auto item = DataItem::fromDictionary({
        { "s", "中文" },
        { "i", std::int64_t { -5 } },
        { "d", 2.25 },
        { "u", std::uint64_t { 12345678901234567890u } },
        { "b", true },
        { "null", DataNull {} },
        { "data", DataBytes { 0, 255, 7 } },
        { "nested", DataItem::fromDictionary({ { "x", DataItemArray::fromArray({ 1, "two", DataItem::create() }) } }) },
        { "reply", result },
    });
    auto back = DataItem::fromData(item->toData());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->equals(item));
    EXPECT_EQ(back->getObject("i").kind(), DataValue::Kind::Integer);
    EXPECT_EQ(back->getObject("b").kind(), DataValue::Kind::Boolean);
    EXPECT_EQ(back->getObject("u").kind(), DataValue::Kind::Unsigned);
    EXPECT_EQ(back->getString("u"), "12345678901234567890");
    EXPECT_EQ(*back->getObject("data").bytes(), (DataBytes { 0, 255, 7 }));
    ASSERT_TRUE(back->getObject("reply").result());
    EXPECT_TRUE(back->getObject("reply").result()->equals(result));

    // A list archive is not a record archive, and the other way round.
    auto list = DataItemArray::fromArray({ 1, "x" });
    EXPECT_FALSE(DataItem::fromData(list->toData()));
    EXPECT_TRUE(DataItemArray::fromData(list->toData())->equals(list));
    EXPECT_FALSE(DataItemArray::fromData(item->toData()));
    EXPECT_FALSE(DataResult::fromData(item->toData()));
}

TEST_F(DataItemTest, ArchiveBytesAreStable)
{
    // Stored records are read back by later builds: the format must not drift.
    auto item = DataItem::fromDictionary(
        { { "s", "hi" }, { "i", 5 }, { "l", DataItemArray::fromArray({ true, DataNull {}, false }) } });
    const std::string expected("QMA\x01"
                               "D\x03"
                               "\x01sS\x02hi"
                               "\x01iI\x05\x00\x00\x00\x00\x00\x00\x00"
                               "\x01lA\x03t0f",
        30);
    EXPECT_EQ(item->toData(), expected);
}

TEST_F(DataItemTest, DamagedArchivesReadAsNothing)
{
    auto item = DataItem::fromDictionary({ { "s", "text" }, { "n", DataItemArray::fromArray({ 1, 2, 3 }) } });
    std::string archive = item->toData();
    for (std::size_t cut = 0; cut < archive.size(); ++cut)
        EXPECT_FALSE(DataItem::fromData(archive.substr(0, cut))) << cut;
    const std::string foreign[] = {
        "",
        "bplist00\xd1\x01\x02",
        std::string("QMA\x01"
                    "D\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01",
            15),
        std::string("QMA\x01"
                    "A\xff\xff\xff\x0f",
            9),
        std::string("QMA\x01"
                    "S\x05"
                    "ab",
            8),
        std::string("QMA\x01"
                    "Z",
            5),
        archive + "x",
    };
    for (const auto& bytes : foreign)
        EXPECT_FALSE(DataItem::fromData(bytes));
    std::string deep("QMA\x01", 4);
    for (int i = 0; i < 100000; ++i)
        deep += "A\x01";
    EXPECT_FALSE(DataItemArray::fromData(deep));
}

class DataItemArrayTest : public testing_support::EnvironmentTest { };

TEST_F(DataItemArrayTest, InsertsOnlyInRange)
{
    auto list = DataItemArray::fromArray({ 1, 2 });
    list->addObject(3, 2);
    list->addObject(9, 4);
    list->addObject(9, static_cast<std::size_t>(-1));
    list->addObject(DataValue());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->getInt(2), 3);
    EXPECT_EQ(list->getString(7), "");
    EXPECT_FALSE(list->getItem(0));
    EXPECT_TRUE(list->getObject(9).isNil());
}

TEST_F(DataItemArrayTest, AppendFrontSkipsRowsAlreadyPresent)
{
    auto a = DataItem::fromDictionary({ { "id", "a" } });
    auto b = DataItem::fromDictionary({ { "id", "b" }, { "v", 1 } });
    auto b2 = DataItem::fromDictionary({ { "id", "b" }, { "v", 2 } });
    auto c = DataItem::fromDictionary({ { "id", "c" } });
    auto list = DataItemArray::fromArray({ b2, c });
    auto front = DataItemArray::fromArray({ a, b });
    list->appendFront(*front, "id");
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->getItem(0), a);
    EXPECT_EQ(list->getItem(1), b2);
    EXPECT_EQ(list->getItem(2), c);
    EXPECT_EQ(list->getItemJoinedKeys("id"), "a,b,c");
    EXPECT_EQ(list->getItemJoinedKeys(""), "");
    EXPECT_EQ(list->firstItemMatchesValue("c", "id"), c);
    EXPECT_FALSE(list->isUniqueItem(DataItem::fromDictionary({ { "id", "z" } }), "id"));
    EXPECT_TRUE(list->isUniqueItem(DataItem::fromDictionary({ { "id", "a" } }), "id"));
    EXPECT_FALSE(list->isUniqueItem(DataItem::fromDictionary({ { "id", "a" } }), ""));
}

TEST_F(DataItemArrayTest, RemoveObjectRemovesRecordsByIdentity)
{
    auto r = DataItem::fromDictionary({ { "x", 1 } });
    auto twin = DataItem::fromDictionary({ { "x", 1 } });
    auto list = DataItemArray::fromArray({ r, twin, r, "t", "t", 1 });
    EXPECT_EQ(list->removeObject(r), 2);
    EXPECT_EQ(list->removeObject("t"), 2);
    EXPECT_EQ(list->removeObject(1.0), 1);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->getItem(0), twin);
    EXPECT_EQ(list->removeByIndex(5), 0);
    EXPECT_EQ(list->removeByIndex(0), 1);
}

} // namespace
