// Records and lists read from a reply are built the first time they are
// used: built so, they hold what a record filled at once holds, live on
// after the reply, take changes before and after being built, are built
// once when two threads read them together, and let the kept reply go with
// the last record that needs it.
#include "kit/data/model/DataDocument.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/data/parser/DataJson.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

class RecordViewTest : public testing_support::EnvironmentTest { };

// --- A record filled at once, by another JSON reader, as the reference -------

using OrderedJson = nlohmann::ordered_json;

DataValue filledAtOnce(const OrderedJson& json)
{
    switch (json.type()) {
    case OrderedJson::value_t::object: {
        auto item = DataItem::create();
        for (const auto& [key, value] : json.items())
            item->setObject(filledAtOnce(value), key);
        return item;
    }
    case OrderedJson::value_t::array: {
        auto list = DataItemArray::create();
        for (const auto& value : json)
            list->addObject(filledAtOnce(value));
        return list;
    }
    case OrderedJson::value_t::string:
        return json.get<std::string>();
    case OrderedJson::value_t::number_integer:
        return json.get<std::int64_t>();
    case OrderedJson::value_t::number_unsigned:
        return json.get<std::uint64_t>();
    case OrderedJson::value_t::number_float:
        return json.get<double>();
    case OrderedJson::value_t::boolean:
        return json.get<bool>();
    case OrderedJson::value_t::null:
        return DataNull {};
    default:
        return {};
    }
}

// Two values are the same tree: the same kinds throughout, keys in the same
// order, equal texts and numbers. Walking a record read from a reply builds
// every part of it.
::testing::AssertionResult sameTree(const DataValue& a, const DataValue& b, const std::string& at = "$")
{
    if (a.kind() != b.kind())
        return ::testing::AssertionFailure() << at << ": kinds differ";
    if (auto item = a.item()) {
        const auto& mine = item->toDictionary();
        const auto& theirs = b.item()->toDictionary();
        if (mine.size() != theirs.size())
            return ::testing::AssertionFailure() << at << ": " << mine.size() << " keys against " << theirs.size();
        for (std::size_t i = 0; i < mine.size(); ++i) {
            if (mine[i].first.str() != theirs[i].first.str())
                return ::testing::AssertionFailure() << at << ": key " << i << " is " << mine[i].first.str();
            auto inner = sameTree(mine[i].second, theirs[i].second, at + "." + mine[i].first.str());
            if (!inner)
                return inner;
        }
        return ::testing::AssertionSuccess();
    }
    if (auto list = a.array()) {
        const auto& mine = list->toArray();
        const auto& theirs = b.array()->toArray();
        if (mine.size() != theirs.size())
            return ::testing::AssertionFailure() << at << ": " << mine.size() << " elements against " << theirs.size();
        for (std::size_t i = 0; i < mine.size(); ++i) {
            auto inner = sameTree(mine[i], theirs[i], at + "[" + std::to_string(i) + "]");
            if (!inner)
                return inner;
        }
        return ::testing::AssertionSuccess();
    }
    if (!a.equals(b))
        return ::testing::AssertionFailure() << at << ": " << a.asString() << " against " << b.asString();
    return ::testing::AssertionSuccess();
}

std::string manyKeys(int count, bool repeatFirst)
{
    std::string s = "{";
    for (int i = 0; i < count; ++i)
        s += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":" + std::to_string(i);
    if (repeatFirst)
        s += R"(,"k0":"again")";
    return s + "}";
}

std::string deepNesting(int levels)
{
    std::string s;
    for (int i = 0; i < levels; ++i)
        s += i % 2 ? R"([{"n":)" : R"({"d":[)";
    s += "1";
    for (int i = levels - 1; i >= 0; --i)
        s += i % 2 ? "}]" : "]}";
    return s;
}

std::vector<std::string> replies()
{
    return {
        R"({})",
        R"({"a":{},"b":[],"c":[{}],"d":[[]]})",
        R"({"text":"x","int":-42,"big":18446744073709551615,"max":9223372036854775807,"min":-9223372036854775808,)"
        R"("double":2.5,"exp":1e300,"tiny":-1e-300,"yes":true,"no":false,"null":null})",
        R"({"zero":0,"negzero":-0.0,"e":-1.5E-7})",
        R"({"name":"学生张三","emoji":"\ud83d\ude00 smile","mixed":"晨检正常，体温36.5℃"})",
        R"({"escapes":"a\"b\\c\/d\b\f\n\r\t","unicode":"\u00e9\u4e2d","nul":"in\u0000side, past fifteen bytes"})",
        R"({"a":1,"b":2,"a":3})",
        R"({"a":{"x":1},"a":[2],"b":{"y":1,"y":{"z":true}}})",
        manyKeys(40, false),
        manyKeys(40, true),
        R"({"items":[{"id":1,"name":"one","tags":["a","b"]},{"id":2,"name":"two","tags":[]},{"name":"three","id":3},7,"x",null,[1,[2,[3]]]]})",
        R"({"long":")" + std::string(5000, 'L') + R"(","mid":")" + std::string(300, 'm') + R"("})",
        deepNesting(100), // 200 levels
        // Integers at the edges of those kept in one word of the reply.
        R"({"in":36028797018963967,"inNeg":-36028797018963968,"out":36028797018963968,"outNeg":-36028797018963969})",
        // Keys repeated in another order, nested under the same keys, and a key equal to a value.
        R"({"items":[{"a":1,"b":2},{"b":3,"a":4},{"a":{"a":{"b":1}},"b":[{"b":1,"a":"a"}]},{"a":5,"a":6,"b":7}]})",
        manyKeys(300, true),
        R"({"detailinfo":{"page":1},"items":[{"id":1}],"result":true,"message":"ok"})",
    };
}

TEST_F(RecordViewTest, BuiltOnFirstUseHoldsWhatARecordFilledAtOnceHolds)
{
    for (const auto& json : replies()) {
        SCOPED_TRACE(json.substr(0, 120));
        auto expected = filledAtOnce(OrderedJson::parse(json));

        auto read = DataItem::fromJSONString(json);
        EXPECT_FALSE(read->isBuilt());
        EXPECT_TRUE(sameTree(DataValue(read), expected));
        EXPECT_TRUE(read->isBuilt());

        // Written out the same, read through any entry point.
        auto again = DataItem::fromJSONString(json);
        EXPECT_EQ(again->toJSONString(), expected.item()->toJSONString());
        auto parsed = DataJson::parse(json);
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(sameTree(*parsed, expected));
        auto into = DataItem::fromDictionary({ { "kept", 1 } });
        ASSERT_TRUE(DataJson::parseObjectInto(json, *into));
        auto wanted = DataItem::fromDictionary({ { "kept", 1 } });
        wanted->append(*expected.item());
        EXPECT_TRUE(sameTree(DataValue(into), DataValue(wanted)));
    }
}

// A record not yet built reads its plain values in place, as the built
// record reads them, and stays unbuilt; the records and lists it hands out
// are kept, so changes to them stay when it is built, copied or written.
TEST_F(RecordViewTest, ARecordNotYetBuiltReadsInPlaceAsWhenBuilt)
{
    for (const auto& json : replies()) {
        SCOPED_TRACE(json.substr(0, 120));
        auto expected = filledAtOnce(OrderedJson::parse(json)).item();
        ASSERT_TRUE(expected);
        auto read = DataItem::fromJSONString(json);
        auto keys = expected->allKeys();
        keys.push_back("missing");
        for (const auto& key : keys) {
            SCOPED_TRACE(key);
            EXPECT_EQ(read->getString(key), expected->getString(key));
            EXPECT_EQ(read->getInt(key), expected->getInt(key));
            EXPECT_EQ(read->getLong(key), expected->getLong(key));
            EXPECT_EQ(read->getDouble(key), expected->getDouble(key));
            EXPECT_EQ(read->getBool(key), expected->getBool(key));
            EXPECT_EQ(read->hasKey(key), expected->hasKey(key));
            EXPECT_EQ(read->matchesValue(expected->getString(key), key), expected->hasKey(key));
            EXPECT_EQ(read->matchesBool(true, key), expected->matchesBool(true, key));
            EXPECT_TRUE(read->getObject(key).equals(expected->getObject(key)));
            EXPECT_EQ(!read->getDataItem(key), !expected->getDataItem(key));
            EXPECT_EQ(!read->getDataItemArray(key), !expected->getDataItemArray(key));
        }
        EXPECT_FALSE(read->isBuilt());
        EXPECT_TRUE(sameTree(DataValue(read), DataValue(expected)));
    }

    auto row = DataItem::fromJSONString(R"({"id":1,"tags":["a","b"],"who":{"name":"x"},"n":"12"})");
    auto tags = row->getDataItemArray("tags");
    EXPECT_EQ(tags, row->getDataItemArray("tags"));
    EXPECT_EQ(tags->getString(1), "b");
    EXPECT_EQ(tags->getInt(5), 0);
    EXPECT_FALSE(tags->isBuilt());
    tags->addObject("c");
    row->getDataItem("who")->setString("y", "name");
    EXPECT_FALSE(row->isBuilt());
    EXPECT_EQ(row->getInt("n"), 12);
    EXPECT_EQ(row->getDataItemArray("tags")->size(), 3u);
    auto copied = row->copy();
    EXPECT_EQ(copied->getDataItemArray("tags")->getString(2), "c");
    EXPECT_EQ(copied->getDataItem("who")->getString("name"), "y");
    EXPECT_EQ(row->toJSONString(),
        DataItem::fromDictionary({ { "id", 1 }, { "tags", DataItemArray::fromArray({ "a", "b", "c" }) },
                                     { "who", DataItem::fromDictionary({ { "name", "y" } }) }, { "n", "12" } })
            ->toJSONString());
    EXPECT_TRUE(row->isBuilt());
    EXPECT_EQ(row->getDataItemArray("tags"), tags);
}

// A row finds each field whatever order its keys are asked in: in the
// order of its fields, backwards, out of order, one key twice, keys it
// lacks; in rows whose fields differ in order, in width (numbers of one and
// two words, a nested record, a list far longer than the others) and in
// number; with the asking key's buffer holding another text at the same
// place; and in a second reply read after the first is gone.
TEST_F(RecordViewTest, FieldsAskedInAnyOrderReadTheirOwnValues)
{
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += (i ? "," : "") + std::to_string(i);
    const std::string json = R"({"items":[)"
                             R"({"id":1,"name":"a","big":9007199254740993,"when":"t1","tags":["x"]},)"
                             R"({"id":36028797018963968,"name":"b","when":"t2","tags":[]},)"
                             R"({"when":"t3","tags":["y","z"],"name":"c","id":3,"extra":{"k":[1,2,3]}},)"
                             R"({"id":4.5,"name":{"first":"d"},"when":null,"tags":[)"
        + many + R"(],"big":-1}]})";
    const std::vector<std::vector<std::string>> orders = {
        { "id", "name", "big", "when", "tags", "extra" },
        { "extra", "tags", "when", "big", "name", "id" },
        { "when", "id", "tags", "name", "missing", "big", "extra" },
        { "name", "name", "id", "id", "tags", "when", "when" },
        { "tags", "id", "tags", "name", "missing", "extra", "big" },
    };
    auto expected = filledAtOnce(OrderedJson::parse(json)).item()->getDataItemArray("items");
    for (const auto& order : orders) {
        auto result = DataResult::fromJSONString(json);
        ASSERT_EQ(result->getItemsCount(), expected->size());
        for (std::size_t i = 0; i < expected->size(); ++i) {
            auto row = result->getItem(i);
            auto want = expected->getItem(i);
            for (const auto& key : order) {
                SCOPED_TRACE("row " + std::to_string(i) + " key " + key);
                EXPECT_EQ(row->getString(key), want->getString(key));
                EXPECT_EQ(row->getLong(key), want->getLong(key));
                EXPECT_EQ(row->hasKey(key), want->hasKey(key));
                EXPECT_TRUE(row->getObject(key).equals(want->getObject(key)));
            }
        }
    }

    // One buffer asks for "id", then "nm" where "id" lay, and "id" again.
    auto row = DataItem::fromJSONString(R"({"nm":"named","id":7})");
    std::string asking = "id";
    EXPECT_EQ(row->getLong(asking), 7);
    asking[0] = 'n';
    asking[1] = 'm';
    EXPECT_EQ(row->getString(asking), "named");
    asking = "id";
    EXPECT_EQ(row->getLong(asking), 7);
    // The same with keys longer than a hint holds.
    auto wide = DataItem::fromJSONString(R"({"other_key_longer_than_16":"other","first_key_longer_than_16":"first"})");
    std::string longKey = "first_key_longer_than_16";
    EXPECT_EQ(wide->getString(longKey), "first");
    longKey.replace(0, 5, "other");
    EXPECT_EQ(wide->getString(longKey), "other");
    longKey.replace(0, 5, "first");
    EXPECT_EQ(wide->getString(longKey), "first");

    // A second reply, read when the first is gone, finds its own fields by
    // the same asking text.
    const char* key = "second";
    {
        auto first = DataItem::fromJSONString(R"({"pad":"0123456789","second":"first reply"})");
        EXPECT_EQ(first->getString(key), "first reply");
    }
    auto second = DataItem::fromJSONString(R"({"second":"second reply","pad":"0123456789"})");
    EXPECT_EQ(second->getString(key), "second reply");
    auto third = DataItem::fromJSONString(R"({"other":1,"pad":"0123456789"})");
    EXPECT_FALSE(third->hasKey(key));
    EXPECT_EQ(third->getString(key), "");
}

// A record knows from its reply whether it repeats a key, and reads the
// last value of a repeated key in place, as built: in rows that repeat the
// keys of the row before, after more keys than a reply numbers apart, and
// with objects of the same keys between the two.
TEST_F(RecordViewTest, AKeyRepeatedInARowReadsItsLastValueInPlace)
{
    std::string wide = R"({"rows":[)";
    for (int row = 0; row < 3; ++row) {
        wide += row ? ",{" : "{";
        for (int k = 0; k < 150; ++k)
            wide += (k ? ",\"w" : "\"w") + std::to_string(k) + "\":" + std::to_string(row * 1000 + k);
        if (row == 1)
            wide += R"(,"w64":"again","w0":"first again")";
        wide += "}";
    }
    wide += "]}";
    const std::vector<std::string> cases = {
        R"({"rows":[{"id":1,"name":"a"},{"id":2,"name":"b","id":3},{"id":4,"name":"c"},{"name":"d","id":5,"name":"e"}]})",
        R"({"rows":[{"a":{"a":1,"b":2},"b":3,"a":4},{"a":{"b":{"a":5}},"b":[{"a":6,"a":7}],"b":8}]})",
        R"({"rows":[{"x":1,"y":{"x":2,"y":3},"z":{"x":4}},{"x":1,"y":2,"z":3,"y":4}]})",
        wide,
    };
    for (const auto& json : cases) {
        SCOPED_TRACE(json.substr(0, 80));
        auto read = DataItem::fromJSONString(json);
        auto built = filledAtOnce(OrderedJson::parse(json)).item();
        auto rows = read->getDataItemArray("rows");
        auto expectedRows = built->getDataItemArray("rows");
        ASSERT_EQ(rows->size(), expectedRows->size());
        for (std::size_t i = 0; i < rows->size(); ++i) {
            auto row = rows->getItem(i);
            auto expected = expectedRows->getItem(i);
            for (const auto& key : expected->allKeys()) {
                SCOPED_TRACE(std::to_string(i) + " " + key);
                EXPECT_EQ(row->getString(key), expected->getString(key));
                EXPECT_EQ(row->getLong(key), expected->getLong(key));
                EXPECT_TRUE(row->getObject(key).equals(expected->getObject(key)));
                if (auto inner = expected->getDataItem(key))
                    for (const auto& innerKey : inner->allKeys())
                        EXPECT_TRUE(row->getDataItem(key)->getObject(innerKey).equals(inner->getObject(innerKey)));
            }
            EXPECT_EQ(row->size(), expected->size());
            EXPECT_TRUE(sameTree(DataValue(row), DataValue(expected)));
        }
    }
}

// A reply in a string with room after it is read where it lies, and ends
// at its size whatever the room holds: what is cut short stays invalid.
TEST_F(RecordViewTest, AReplyReadWhereItLiesEndsAtItsSize)
{
    struct Case {
        std::string text;
        std::size_t size;
        bool valid;
    };
    const std::string row = R"({"result":true,"items":[{"id":1,"name":"one"}]})";
    const std::vector<Case> cases = {
        { row + R"(,"items":[{"id":2}]} trailing)", row.size(), true },
        { row, row.size() - 1, false },
        { R"({"result":true,"message":"cut here","items":[]})", 30, false },
        { R"({"n":12345678})", 10, false },
        { R"([1,2,3] [4])", 7, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, c.size));
        std::string text = c.text + std::string(200, '}');
        text.resize(c.size);
        ASSERT_GE(DataJson::spareOf(text), DataJson::kReadPadding);
        auto exact = std::string(text);
        exact.shrink_to_fit();
        auto inPlace = DataJson::parse(text, DataJson::spareOf(text));
        auto copied = DataJson::parse(std::string_view(exact));
        EXPECT_EQ(inPlace.has_value(), c.valid);
        EXPECT_EQ(copied.has_value(), c.valid);
        if (inPlace && copied)
            EXPECT_TRUE(sameTree(*inPlace, *copied));
        auto result = DataResult::fromJSONString(text);
        EXPECT_EQ(result->toJSONString(), DataResult::fromJSONString(std::string_view(exact))->toJSONString());
    }
    auto reply = DataResult::fromJSONString(row + std::string(100, ' '));
    EXPECT_EQ(reply->getItem(0)->getString("name"), "one");
}

TEST_F(RecordViewTest, ListsAndTopLevelValuesReadAsBefore)
{
    struct Case {
        const char* json;
        bool valid;
    } cases[] = {
        { R"([{"a":1},[2],"three",4.5,true,null])", true },
        { R"([])", true },
        { R"("just a text")", true },
        { R"(12)", true },
        { R"({"a":)", false },
        { "\"\xff\xfe\"", false },
        { R"({"huge":123456789012345678901234567890})",
            true }, // past 64 bits: the nearest double, as other readers read it
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto parsed = DataJson::parse(c.json);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!c.valid) {
            EXPECT_TRUE(DataItem::fromJSONString(c.json)->isEmpty());
            EXPECT_TRUE(DataItemArray::fromJSONString(c.json)->isEmpty());
            continue;
        }
        auto expected = filledAtOnce(OrderedJson::parse(c.json));
        EXPECT_TRUE(sameTree(*parsed, expected));
        if (expected.array()) {
            auto list = DataItemArray::fromJSONString(c.json);
            EXPECT_EQ(list->size(), expected.array()->size());
            EXPECT_TRUE(sameTree(DataValue(list), expected));
        }
    }
    // Nesting past the reader's cap is refused, as before.
    EXPECT_FALSE(DataJson::parse(deepNesting(200)));
    EXPECT_TRUE(DataItem::fromJSONString(deepNesting(200))->isEmpty());
}

// Texts are found on the kept reply by their place; numbers whose value looks
// like a text's place must not be taken for one (the texts would be cut short).
TEST_F(RecordViewTest, NumbersThatLookLikeTextsLeaveTheTextsWhole)
{
    const std::string longText(200, 't');
    // 0x22... looks like a text, 0x6C... like an integer, 0x75... and 0x64...
    // like the other numbers.
    std::string numbers[]
        = { "2459565876494606882", "7782220156096217088", "8430738502437568512", "7205759403792793600" };
    std::vector<std::string> jsons = {
        R"({"a":")" + longText + R"(","n":)" + numbers[0] + "}",
        R"({"a":")" + longText + R"(","n":[)" + numbers[1] + "," + numbers[0] + "]}",
        R"({"a":[)" + numbers[1] + R"(,")" + longText + R"("]})",
        R"({"a":[)" + numbers[1] + "," + numbers[1] + R"(,")" + longText + R"("]})",
        R"({"a":[)" + numbers[2] + "," + numbers[3] + R"(,")" + longText + R"("],"b":)" + numbers[0] + "}",
    };
    for (const auto& json : jsons) {
        SCOPED_TRACE(json.substr(0, 80));
        auto read = DataItem::fromJSONString(json);
        EXPECT_TRUE(sameTree(DataValue(read), filledAtOnce(OrderedJson::parse(json))));
    }
}

TEST_F(RecordViewTest, TheEnvelopeReadsAsARecordMergedIntoIt)
{
    const char* jsons[] = {
        R"({"result":true,"status":3,"totalcount":2,"message":"m","detailinfo":{"page":1},"items":[{"id":1},{"id":2}]})",
        R"({"result":false,"hasError":false,"result":"yes","localError":"1","totalcount":"-4","status":"x"})",
        R"({"detailinfo":[1],"items":{"a":1},"message":3})",
        R"({"detailinfo":{"a":1},"detailinfo":{"b":2},"items":[1],"items":[2,3]})",
        R"({"status":1e30,"totalcount":18446744073709551615})",
        R"([{"result":true}])",
        R"({"items":[)",
    };
    for (const char* json : jsons) {
        SCOPED_TRACE(json);
        auto read = DataResult::fromJSONString(json);
        auto merged = DataResult::create();
        DataItem record;
        if (DataJson::parseObjectInto(json, record))
            merged->appendDictionary(static_cast<const DataItem&>(record));
        EXPECT_TRUE(read->equals(merged));
        EXPECT_EQ(read->toJSONString(), merged->toJSONString());
    }
}

TEST_F(RecordViewTest, AListKnowsItsSizeBeforeItIsBuilt)
{
    auto result = DataResult::fromJSONString(R"({"items":[{"id":1},{"id":2},{"id":3}]})");
    EXPECT_EQ(result->getItemsCount(), 3u);
    EXPECT_FALSE(result->items()->isBuilt());
    EXPECT_FALSE(result->items()->isEmpty());
    auto row = result->getItem(1);
    // Handing out a row does not build the list.
    EXPECT_FALSE(result->items()->isBuilt());
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isBuilt());
    EXPECT_EQ(row->getInt("id"), 2);
}

TEST_F(RecordViewTest, ARecordLivesOnAfterItsReplyAndListAreGone)
{
    DataItemPtr row;
    DataItemArrayPtr tags;
    {
        auto result = DataResult::fromJSONString(
            R"({"items":[{"id":1,"tags":["x"],"who":{"name":"一"}},{"id":2,"tags":["y","z"],"who":{"name":"二"}}]})");
        row = result->getItem(1);
        tags = result->getItem(0)->getDataItemArray("tags");
    }
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getInt("id"), 2);
    EXPECT_EQ(row->getDataItemArray("tags")->getString(1), "z");
    EXPECT_EQ(row->getDataItem("who")->getString("name"), "二");
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->getString(0), "x");
}

TEST_F(RecordViewTest, ChangesBeforeAndAfterBuildingKeepTheRest)
{
    auto result = DataResult::fromJSONString(
        R"({"items":[{"id":1,"name":"a","more":{"k":1}},{"id":2,"name":"b"},{"id":3,"name":"c"},{"id":4}]})");
    auto first = result->getItem(0);
    EXPECT_FALSE(first->isBuilt());
    first->setString("changed", "name"); // before: builds, then changes
    first->setInt(9, "extra");
    EXPECT_EQ(first->getInt("id"), 1);
    EXPECT_EQ(first->getString("name"), "changed");
    EXPECT_EQ(first->allKeys(), (std::vector<std::string> { "id", "name", "more", "extra" }));
    EXPECT_EQ(first->getDataItem("more")->getInt("k"), 1);

    auto second = result->getItem(1);
    EXPECT_EQ(second->getString("name"), "b"); // built by the read
    second->remove("id");
    EXPECT_EQ(second->allKeys(), (std::vector<std::string> { "name" }));

    auto third = result->getItem(2);
    third->clear();
    EXPECT_TRUE(third->isEmpty());
    third->setInt(5, "id");
    EXPECT_EQ(third->toJSONString(), DataItem::fromDictionary({ { "id", 5 } })->toJSONString());

    // The rows the list holds are those changed.
    EXPECT_EQ(result->getItem(0)->getString("name"), "changed");
    EXPECT_FALSE(result->getItem(1)->hasKey("id"));
    result->items()->removeByIndex(3);
    EXPECT_EQ(result->getItemsCount(), 3u);

    // A list changed before it is built.
    auto list = DataItemArray::fromJSONString(R"([1,2,3])");
    list->addObject(4);
    EXPECT_EQ(list->size(), 4u);
    EXPECT_EQ(list->getInt(3), 4);
    EXPECT_EQ(list->getInt(0), 1);
}

TEST_F(RecordViewTest, CopyEqualsAndWritingOfRecordsNotYetBuilt)
{
    const std::string json = R"({"id":7,"name":"七","tags":["a"],"who":{"x":1.5},"n":null})";
    auto expected = filledAtOnce(OrderedJson::parse(json)).item();

    auto read = DataItem::fromJSONString(json);
    auto copied = read->copy();
    EXPECT_FALSE(read->isBuilt());
    EXPECT_FALSE(copied->isBuilt());
    EXPECT_TRUE(copied->equals(read));
    EXPECT_TRUE(read->equals(expected));
    copied->setInt(8, "id");
    EXPECT_EQ(read->getInt("id"), 7);
    EXPECT_FALSE(copied->equals(read));

    EXPECT_EQ(DataItem::fromJSONString(json)->toJSONString(), expected->toJSONString());
    EXPECT_EQ(DataItem::fromJSONString(json)->toUriString(), expected->toUriString());
    EXPECT_EQ(DataItem::fromJSONString(json)->toData(), expected->toData());
    EXPECT_EQ(DataItem::fromJSONString(json)->getString("who"), expected->getString("who"));
    auto back = DataItem::fromData(DataItem::fromJSONString(json)->toData());
    ASSERT_TRUE(back);
    EXPECT_TRUE(sameTree(DataValue(back), DataValue(expected)));

    auto list = DataItemArray::fromJSONString(R"([{"a":1},[2]])");
    auto listCopy = list->copy();
    EXPECT_FALSE(listCopy->isBuilt());
    EXPECT_TRUE(listCopy->equals(list));
    EXPECT_EQ(list->toJSONString(),
        DataItemArray::fromArray({ DataItem::fromDictionary({ { "a", 1 } }), DataItemArray::fromArray({ 2 }) })
            ->toJSONString());

    auto result = DataResult::fromJSONString(R"({"result":true,"items":[{"id":1}],"detailinfo":{"p":2}})");
    auto resultCopy = result->copy();
    EXPECT_FALSE(resultCopy->items()->isBuilt());
    EXPECT_TRUE(resultCopy->equals(result));
    EXPECT_EQ(resultCopy->getItem(0)->getInt("id"), 1);
    auto archived = DataResult::fromData(DataResult::fromJSONString(R"({"items":[{"id":1}]})")->toData());
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->getItem(0)->getInt("id"), 1);
}

TEST_F(RecordViewTest, TwoThreadsReadingOneRecordNotYetBuiltSeeItWhole)
{
    std::string json = R"({"items":[)";
    constexpr int kRows = 400;
    for (int i = 0; i < kRows; ++i)
        json += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"name":"row number )"
            + std::to_string(i) + R"(","tags":["t)" + std::to_string(i) + R"("],"k0":0,"k1":1,"k2":2,"k3":3,)"
            + R"("k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k12":12,"k13":13,"k14":14})";
    json += "]}";
    for (int round = 0; round < 5; ++round) {
        auto result = DataResult::fromJSONString(json);
        const DataItemArray& rows = *result->items();
        std::atomic<int> ready { 0 };
        std::atomic<int> wrong { 0 };
        auto reader = [&] {
            ready.fetch_add(1);
            while (ready.load() < 2) { }
            if (rows.size() != kRows)
                wrong.fetch_add(1);
            for (int i = 0; i < kRows; ++i) {
                const DataValue* value = rows.find(static_cast<std::size_t>(i));
                const DataItem* row = value ? DataItemArray::recordIn(*value) : nullptr;
                if (!row || row->getLong("id") != i || row->getString("name") != "row number " + std::to_string(i)
                    || row->getInt("k14") != 14 || row->size() != 18
                    || row->getDataItemArray("tags")->getString(0) != "t" + std::to_string(i))
                    wrong.fetch_add(1);
            }
        };
        std::thread one(reader);
        std::thread two(reader);
        one.join();
        two.join();
        EXPECT_EQ(wrong.load(), 0);
    }
}

TEST_F(RecordViewTest, TheKeptReplyGoesWithTheLastRecordThatNeedsIt)
{
    std::size_t before = DataDocument::liveBytesForTesting();
    DataItemPtr row;
    {
        auto result = DataResult::fromJSONString(R"({"items":[{"id":1,"tags":["a"]},{"id":2,"tags":["b"]}]})");
        EXPECT_GT(DataDocument::liveBytesForTesting(), before);
        row = result->getItem(1);
    }
    // The row, not yet built, still needs the reply; so does it while it
    // is only read, and while its list is.
    EXPECT_GT(DataDocument::liveBytesForTesting(), before);
    EXPECT_EQ(row->getInt("id"), 2);
    EXPECT_EQ(row->getDataItemArray("tags")->getString(0), "b");
    EXPECT_GT(DataDocument::liveBytesForTesting(), before);
    // Changed, the row is built and lets the reply go; its list still reads from it.
    auto tags = row->getDataItemArray("tags");
    row->setInt(3, "id");
    EXPECT_GT(DataDocument::liveBytesForTesting(), before);
    tags->addObject("c");
    EXPECT_EQ(DataDocument::liveBytesForTesting(), before);
    EXPECT_EQ(row->getDataItemArray("tags")->getString(1), "c");
    row.reset();
    {
        // A row only read lets it go with the last holder.
        auto result = DataResult::fromJSONString(R"({"items":[{"id":1,"tags":["a"]}]})");
        row = result->getItem(0);
        EXPECT_EQ(row->getDataItemArray("tags")->size(), 1u);
    }
    EXPECT_GT(DataDocument::liveBytesForTesting(), before);
    row.reset();
    EXPECT_EQ(DataDocument::liveBytesForTesting(), before);

    // Let go unbuilt, and cleared unbuilt.
    DataResult::fromJSONString(R"({"items":[{"id":1}]})");
    EXPECT_EQ(DataDocument::liveBytesForTesting(), before);
    auto unbuilt = DataItem::fromJSONString(R"({"id":1})");
    unbuilt->clear();
    EXPECT_EQ(DataDocument::liveBytesForTesting(), before);
    EXPECT_TRUE(unbuilt->isEmpty());
}

// --- Rows handed out by a list not yet built -----------------------------------

// A reply of `rows` rows: id i, name "行i", tags ["t", "i"], who {"n": i,
// "pets": ["猫"]}.
std::string rowsReply(int rows)
{
    std::string json = R"({"items":[)";
    for (int i = 0; i < rows; ++i)
        json += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"name":"行)" + std::to_string(i)
            + R"(","tags":["t",")" + std::to_string(i) + R"("],"who":{"n":)" + std::to_string(i)
            + R"(,"pets":["猫"]}})";
    return json + "]}";
}

TEST_F(RecordViewTest, ARowHandedOutIsTheSameWhileHeldAndKeepsWhatIsDoneToIt)
{
    struct Case {
        const char* name;
        std::function<void(const DataItemPtr&)> change;
        std::function<bool(const DataItemPtr&)> seen;
    };
    const std::vector<Case> cases = {
        { "set", [](const DataItemPtr& row) { row->setString("新", "name"); },
            [](const DataItemPtr& row) { return row->getString("name") == "新"; } },
        { "remove", [](const DataItemPtr& row) { row->remove("name"); },
            [](const DataItemPtr& row) { return !row->hasKey("name") && row->getInt("id") == 3; } },
        { "clear", [](const DataItemPtr& row) { row->clear(); },
            [](const DataItemPtr& row) { return row->isEmpty(); } },
        { "taken by another record",
            [](const DataItemPtr& row) {
                auto other = DataItem::create();
                other->append(std::move(*row));
            },
            [](const DataItemPtr& row) { return row->isEmpty(); } },
        { "its list changed", [](const DataItemPtr& row) { row->getDataItemArray("tags")->addObject("z"); },
            [](const DataItemPtr& row) { return row->getDataItemArray("tags")->getString(2) == "z"; } },
        { "its record changed", [](const DataItemPtr& row) { row->getDataItem("who")->setInt(30, "n"); },
            [](const DataItemPtr& row) { return row->getDataItem("who")->getInt("n") == 30; } },
        { "changed through getObject", [](const DataItemPtr& row) { row->setInt(33, "id"); },
            [](const DataItemPtr& row) { return row->getInt("id") == 33; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = DataResult::fromJSONString(rowsReply(8));
        {
            DataItemPtr row = std::string_view(c.name) == "changed through getObject"
                ? result->items()->getObject(3).item()
                : result->getItem(3);
            ASSERT_TRUE(row);
            EXPECT_EQ(result->getItem(3), row);
            EXPECT_EQ(result->items()->getObject(3).item(), row);
            c.change(row);
            EXPECT_EQ(result->getItem(3), row);
        }
        // Let go, the changed row is still the list's.
        EXPECT_TRUE(c.seen(result->getItem(3)));
        EXPECT_EQ(result->getItem(4)->getString("name"), "行4");
        // So it stays when the list is built, and in a copy of the list.
        EXPECT_TRUE(c.seen(result->items()->copy()->getItem(3)));
        EXPECT_TRUE(c.seen(result->items()->toArray()[3].item()));
        EXPECT_TRUE(c.seen(result->getItem(3)));
    }
}

TEST_F(RecordViewTest, RowsReadInPlaceAndLetGoAreNotHeldByTheirList)
{
    constexpr int kRows = 200;
    auto result = DataResult::fromJSONString(rowsReply(kRows));
    std::weak_ptr<DataItem> first;
    // Rows read one by one and let go are one row, pointed at each in turn
    // (nor does a row whose list was only read stay); a row held is never
    // pointed elsewhere, nor is a list held.
    std::set<const DataItem*> made;
    DataItemPtr held;
    DataItemArrayPtr heldTags;
    for (int i = 0; i < kRows; ++i) {
        auto row = result->getItem(static_cast<std::size_t>(i));
        ASSERT_TRUE(row);
        if (i == 0)
            first = row;
        if (i == 3)
            held = row;
        else if (i > 3)
            made.insert(row.get());
        EXPECT_EQ(row->getLong("id"), i);
        EXPECT_EQ(row->getString("name"), "行" + std::to_string(i));
        auto tags = row->getDataItemArray("tags"); // hands out its list
        EXPECT_EQ(tags->getString(1), std::to_string(i));
        if (i == 5)
            heldTags = tags;
        if (i == 40)
            break;
    }
    EXPECT_LE(made.size(), 3u);
    EXPECT_EQ(made.count(held.get()), 0u);
    EXPECT_EQ(held->getLong("id"), 3);
    EXPECT_EQ(held->getDataItemArray("tags")->getString(1), "3");
    EXPECT_EQ(heldTags->getString(1), "5");
    EXPECT_EQ(result->getItem(3), held);
    EXPECT_FALSE(result->items()->isBuilt());
    held.reset();
    heldTags.reset();
    result.reset();
    EXPECT_TRUE(first.expired());
    // Rows only read leave nothing behind; read again in any order they
    // read the same.
    auto fresh = DataResult::fromJSONString(rowsReply(kRows));
    made.clear();
    for (int i = 0; i < kRows; ++i) {
        auto row = fresh->getItem(static_cast<std::size_t>(i));
        made.insert(row.get());
        EXPECT_EQ(row->getInt("id"), i);
    }
    EXPECT_EQ(made.size(), 1u);
    EXPECT_FALSE(fresh->items()->isBuilt());
    // Rows whose lists are read too are still one row and one list; a
    // row read again hands out the list it handed out.
    made.clear();
    std::set<const DataItemArray*> lists;
    for (int i = 0; i < kRows; ++i) {
        auto row = fresh->getItem(static_cast<std::size_t>(i));
        made.insert(row.get());
        auto tags = row->getDataItemArray("tags");
        lists.insert(tags.get());
        EXPECT_EQ(tags->getString(1), std::to_string(i));
        EXPECT_EQ(row->getDataItemArray("tags"), tags);
        EXPECT_EQ(
            fresh->getItem(static_cast<std::size_t>(i))->getDataItemArray("tags")->getString(1), std::to_string(i));
    }
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(lists.size(), 1u);
    EXPECT_FALSE(fresh->items()->isBuilt());
    for (int i = kRows - 1; i >= 0; i -= 7)
        EXPECT_EQ(fresh->getItem(static_cast<std::size_t>(i))->getString("name"), "行" + std::to_string(i));
    for (int i : { 64, 0, 199, 31, 32, 33, 95, 96, 1 })
        EXPECT_EQ(fresh->getItem(static_cast<std::size_t>(i))->getInt("id"), i);
    EXPECT_EQ(fresh->getItem(kRows), nullptr);
    EXPECT_FALSE(fresh->items()->isBuilt());

    // Elements that are not records read as before.
    auto mixed = DataItemArray::fromJSONString(R"([{"a":1},2,"x",[3],null])");
    EXPECT_EQ(mixed->getItem(0)->getInt("a"), 1);
    EXPECT_EQ(mixed->getItem(9), nullptr);
    EXPECT_EQ(mixed->getObject(9).kind(), DataValue::Kind::Nil);
    EXPECT_EQ(mixed->getItem(1), nullptr);
    EXPECT_EQ(mixed->getObject(1).asInt(), 2);
    EXPECT_EQ(mixed->getObject(3).array()->getInt(0), 3);
}

TEST_F(RecordViewTest, WhatARowHandsOutStaysItsAfterTheRowIsLetGo)
{
    struct Case {
        const char* name;
        // Hands out a value of row 2 (the row let go at once) and changes it.
        std::function<void(DataResult&)> change;
        std::function<bool(const DataItemPtr&)> seen;
    };
    const std::vector<Case> cases = {
        { "its list",
            [](DataResult& result) {
                auto tags = result.getItem(2)->getDataItemArray("tags");
                EXPECT_EQ(result.getItem(2)->getDataItemArray("tags"), tags);
                tags->addObject("z");
            },
            [](const DataItemPtr& row) { return row->getDataItemArray("tags")->getString(2) == "z"; } },
        { "its record",
            [](DataResult& result) {
                auto who = result.getItem(2)->getDataItem("who");
                EXPECT_EQ(result.getItem(2)->getDataItem("who"), who);
                who->setString("二", "n");
            },
            [](const DataItemPtr& row) { return row->getDataItem("who")->getString("n") == "二"; } },
        { "a list of its record",
            [](DataResult& result) {
                auto pets = result.getItem(2)->getDataItem("who")->getDataItemArray("pets");
                EXPECT_EQ(pets->getString(0), "猫");
                pets->addObject("狗");
            },
            [](const DataItemPtr& row) {
                return row->getDataItem("who")->getDataItemArray("pets")->getString(1) == "狗";
            } },
        { "its list, built by a read of the whole",
            [](DataResult& result) {
                auto tags = result.getItem(2)->getDataItemArray("tags");
                EXPECT_EQ(tags->toArray().size(), 2u);
                EXPECT_TRUE(result.items()->isBuilt());
                EXPECT_EQ(result.getItem(2)->getDataItemArray("tags"), tags);
            },
            [](const DataItemPtr& row) { return row->getDataItemArray("tags")->getString(1) == "2"; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = DataResult::fromJSONString(rowsReply(6));
        c.change(*result);
        EXPECT_TRUE(c.seen(result->getItem(2)));
        EXPECT_TRUE(c.seen(result->items()->copy()->getItem(2)));
        EXPECT_EQ(result->getItem(3)->getDataItemArray("tags")->getString(1), "3");
    }

    // Values only read leave the list unbuilt and nothing held.
    auto read = DataResult::fromJSONString(rowsReply(50));
    std::weak_ptr<DataItemArray> pets;
    for (std::size_t i = 0; i < 50; ++i) {
        auto list = read->getItem(i)->getDataItem("who")->getDataItemArray("pets");
        if (i == 0)
            pets = list;
        EXPECT_EQ(list->getString(0), "猫");
    }
    EXPECT_FALSE(read->items()->isBuilt());
    read.reset();
    EXPECT_TRUE(pets.expired());

    // Held apart when their list goes, a row and what it handed out stay together.
    auto gone = DataResult::fromJSONString(rowsReply(3));
    auto row = gone->getItem(1);
    auto tags = row->getDataItemArray("tags");
    auto who = gone->getItem(1)->getDataItem("who");
    gone.reset();
    tags->addObject("后");
    who->setInt(7, "n");
    EXPECT_EQ(row->getDataItemArray("tags"), tags);
    EXPECT_EQ(row->getDataItemArray("tags")->getString(2), "后");
    EXPECT_EQ(row->getDataItem("who")->getInt("n"), 7);
    EXPECT_EQ(row->getInt("id"), 1);
}

TEST_F(RecordViewTest, RowsHeldWhenTheListIsBuiltStayItsRows)
{
    auto result = DataResult::fromJSONString(rowsReply(100));
    auto held = result->getItem(5);
    EXPECT_FALSE(result->items()->isBuilt());
    // A row changed builds its list; the rows held take their places.
    result->getItem(7)->setInt(70, "id");
    EXPECT_TRUE(result->items()->isBuilt());
    EXPECT_EQ(result->getItem(5), held);
    EXPECT_EQ(result->getItem(7)->getInt("id"), 70);
    EXPECT_EQ(result->removeItem(held), 1);
    EXPECT_EQ(result->getItemsCount(), 99u);
    EXPECT_EQ(result->getItem(5)->getInt("id"), 6);

    // Built by a use of the whole list, likewise.
    auto whole = DataResult::fromJSONString(rowsReply(10));
    auto first = whole->getItem(0);
    EXPECT_EQ(whole->items()->toArray()[0].item(), first);
    EXPECT_EQ(whole->items()->firstItemMatchesValue("行0", "name"), first);

    // Many rows held at once: the list is built, and each is still its row.
    auto many = DataResult::fromJSONString(rowsReply(100));
    std::vector<DataItemPtr> rows;
    for (std::size_t i = 0; i < 60; ++i)
        rows.push_back(many->getItem(i));
    EXPECT_TRUE(many->items()->isBuilt());
    rows[0]->setString("零", "name");
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(many->getItem(i), rows[i]);
    EXPECT_EQ(many->getItem(0)->getString("name"), "零");
    EXPECT_EQ(many->items()->removeObject(DataValue(rows[10])), 1);
    EXPECT_EQ(many->getItem(10), rows[11]);
}

TEST_F(RecordViewTest, ARowOutlivesItsListAndLeavesItWhenCleared)
{
    DataItemPtr row;
    {
        auto result = DataResult::fromJSONString(rowsReply(4));
        row = result->getItem(2);
    }
    row->setString("留", "name");
    EXPECT_EQ(row->getString("name"), "留");
    EXPECT_EQ(row->getInt("id"), 2);

    auto result = DataResult::fromJSONString(rowsReply(4));
    auto before = result->getItem(1);
    auto list = result->items();
    list->clear();
    before->setInt(10, "id");
    EXPECT_EQ(before->getInt("id"), 10);
    EXPECT_EQ(result->getItemsCount(), 0u);
    EXPECT_EQ(result->getItem(1), nullptr);

    // A copy of a list holding unchanged rows is another view; the rows held are not its.
    auto other = DataResult::fromJSONString(rowsReply(4));
    auto unchanged = other->getItem(0);
    auto copied = other->items()->copy();
    EXPECT_FALSE(copied->isBuilt());
    EXPECT_NE(copied->getItem(0), unchanged);
    EXPECT_TRUE(copied->equals(other->items()));
}

// Rows, their lists and records taken, held, let go and taken again in a
// mixed order, as a page scrolling back and forth does: each reads its own
// place whichever rows were made or reused before it, a row held is the
// one handed out again, and a change reaches the list.
TEST_F(RecordViewTest, RowsTakenAndLetGoInAnyOrderReadTheirOwnPlaces)
{
    constexpr int kRows = 60;
    for (unsigned seed : { 1u, 7u, 42u }) {
        SCOPED_TRACE(seed);
        auto result = DataResult::fromJSONString(rowsReply(kRows));
        std::uint64_t state = seed * 0x9E3779B97F4A7C15ull;
        auto next = [&state](int below) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return static_cast<int>(state % static_cast<std::uint64_t>(below));
        };
        struct Held {
            int index;
            DataItemPtr row;
            DataItemArrayPtr tags;
            DataItemPtr who;
        };
        std::vector<Held> held;
        for (int step = 0; step < 3000; ++step) {
            int index = next(kRows);
            auto row = result->getItem(static_cast<std::size_t>(index));
            ASSERT_TRUE(row);
            ASSERT_EQ(row->getLong("id"), index) << "step " << step;
            for (const auto& one : held)
                if (one.index == index && one.row) {
                    ASSERT_EQ(row, one.row) << "step " << step;
                }
            Held kept { index, nullptr, nullptr, nullptr };
            switch (next(6)) {
            case 0:
                kept.row = row;
                break;
            case 1:
                kept.tags = row->getDataItemArray("tags");
                break;
            case 2:
                kept.who = row->getDataItem("who");
                break;
            default:
                EXPECT_EQ(row->getDataItemArray("tags")->getString(1), std::to_string(index));
                EXPECT_EQ(row->getDataItem("who")->getDataItemArray("pets")->getString(0), "猫");
                break;
            }
            row.reset();
            if (kept.row || kept.tags || kept.who)
                held.push_back(std::move(kept));
            // Let some go, in no order.
            if (held.size() > 6 || next(3) == 0) {
                if (!held.empty())
                    held.erase(held.begin() + next(static_cast<int>(held.size())));
            }
            for (const auto& one : held) {
                if (one.row)
                    ASSERT_EQ(one.row->getString("name"), "行" + std::to_string(one.index)) << "step " << step;
                if (one.tags)
                    ASSERT_EQ(one.tags->getString(1), std::to_string(one.index)) << "step " << step;
                if (one.who)
                    ASSERT_EQ(one.who->getInt("n"), one.index) << "step " << step;
            }
        }
        EXPECT_FALSE(result->items()->isBuilt());
        // A change to what is held builds the list and stays its own.
        for (auto& one : held) {
            if (one.tags) {
                one.tags->addObject("加");
                EXPECT_EQ(
                    result->getItem(static_cast<std::size_t>(one.index))->getDataItemArray("tags")->getString(2), "加");
            } else if (one.who) {
                one.who->setInt(-1, "n");
                EXPECT_EQ(result->getItem(static_cast<std::size_t>(one.index))->getDataItem("who")->getInt("n"), -1);
            } else if (one.row) {
                one.row->setInt(-1, "id");
                EXPECT_EQ(result->getItem(static_cast<std::size_t>(one.index)), one.row);
            }
        }
        for (int i = 0; i < kRows; ++i)
            EXPECT_EQ(result->getItem(static_cast<std::size_t>(i))->getString("name"), "行" + std::to_string(i));
    }
}

TEST_F(RecordViewTest, TwoThreadsHandedRowsOfOneListSeeTheSameRows)
{
    constexpr int kRows = 300;
    for (int round = 0; round < 5; ++round) {
        auto result = DataResult::fromJSONString(rowsReply(kRows));
        const DataItemArray& rows = *result->items();
        std::atomic<int> ready { 0 };
        std::atomic<int> wrong { 0 };
        std::vector<DataItemPtr> heldBy[2];
        auto reader = [&](int which) {
            ready.fetch_add(1);
            while (ready.load() < 2) { }
            for (int i = 0; i < kRows; ++i) {
                auto row = rows.getItem(static_cast<std::size_t>(i));
                if (!row || row->getLong("id") != i || row->getString("name") != "行" + std::to_string(i))
                    wrong.fetch_add(1);
                if (i % 40 == which)
                    heldBy[which].push_back(std::move(row));
            }
        };
        std::thread one(reader, 0);
        std::thread two(reader, 1);
        one.join();
        two.join();
        EXPECT_EQ(wrong.load(), 0);
        for (int which = 0; which < 2; ++which)
            for (std::size_t k = 0; k < heldBy[which].size(); ++k)
                EXPECT_EQ(rows.getItem(k * 40 + static_cast<std::size_t>(which)), heldBy[which][k]);
    }
}

} // namespace
