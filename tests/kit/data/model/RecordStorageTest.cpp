// How records keep their keys and what a reply's records cost: rows of a list
// share their key texts, and the records of a reply stay a small multiple of
// its text.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include "support/EnvironmentTest.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>
#include <vector>

#ifdef QM_UNDER_ASAN
// Checks two properties of records through their public interface: a key reads back as the exact
// text it was given, and a parsed reply keeps only a bounded amount of heap. The first two tests
// compare keys, their order and their values, on records filled by hand and on rows parsed from
// JSON. The last one builds large replies and takes the difference of two heap readings around a
// parse. That difference means something only while nothing else allocates between the readings
// and the parsed reply is still alive at the second.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

class RecordStorageTest : public testing_support::EnvironmentTest { };

// Bytes the process holds in the heap now (the sanitizer's count under
// ASan, malloc's otherwise).
long long heldBytes()
{
#ifdef QM_UNDER_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

TEST_F(RecordStorageTest, KeysReadAsTheirTextsWhateverTheirLength)
{
    std::string longKey(300, 'k');
    // Each key's position is also its value. The lengths run from empty through 15 and 16 bytes to
    // 300, and the last key takes several bytes per character.
    std::vector<std::string> keys = { "", "a", "exactly15chars!", "a key of sixteen", longKey, "中文键" };
    auto item = DataItem::create();
    for (std::size_t i = 0; i < keys.size(); ++i)
        item->setInt(int(i), keys[i]);
    // Copied before the removal, so the copy must still hold all six keys in order while the
    // source loses "a".
    auto copy = item->copy();
    item->remove("a");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(copy->getInt(keys[i]), int(i)) << keys[i];
        EXPECT_EQ(copy->toDictionary()[i].first, keys[i]);
        EXPECT_EQ(std::string_view(copy->toDictionary()[i].first), keys[i]);
    }
    EXPECT_EQ(copy->allKeys(), keys);
    EXPECT_FALSE(item->hasKey("a"));
    EXPECT_EQ(item->getInt(longKey), 4);

    DataItem::Entry entry { longKey, 1 };
    // Replacing the source's 300-byte key with a short one must leave the copied entry's key
    // intact.
    DataItem::Entry other = entry;
    entry = DataItem::Entry { "short", 2 };
    EXPECT_EQ(other.first, longKey);
    EXPECT_EQ(entry.first, "short");
}

TEST_F(RecordStorageTest, RowsOfAListReadTheirOwnKeysInTheirOwnOrder)
{
    auto list = DataItemArray::fromJSONString(R"([
        {"a":1,"b":2},
        {"b":3,"a":4},
        {"a":5,"c":6,"b":7},
        {},
        {"a":8,"a":9,"b":10},
        {"a":{"x":1,"y":[{"x":2},{"z":3}]},"b":11}
    ])");
    ASSERT_EQ(list->size(), 6u);
    // In the fifth row the repeated "a" counts once, in its first place, and reads its last value,
    // 9.
    std::vector<std::vector<std::string>> keys
        = { { "a", "b" }, { "b", "a" }, { "a", "c", "b" }, {}, { "a", "b" }, { "a", "b" } };
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(list->getItem(i)->allKeys(), keys[i]) << i;
    EXPECT_EQ(list->getItem(1)->getInt("a"), 4);
    EXPECT_EQ(list->getItem(2)->getInt("b"), 7);
    EXPECT_EQ(list->getItem(4)->getInt("a"), 9);
    auto nested = list->getItem(5)->getDataItem("a");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->getInt("x"), 1);
    EXPECT_EQ(nested->getDataItemArray("y")->getItem(1)->getInt("z"), 3);
    // The element before this one does have "x", so a key leaking between neighbouring rows would
    // show here.
    EXPECT_FALSE(nested->getDataItemArray("y")->getItem(1)->hasKey("x"));
}

TEST_F(RecordStorageTest, RecordsOfAReplyCostASmallMultipleOfItsText)
{
    struct Case {
        const char* what;
        std::string json;
        double bound;
    };
    std::string list = R"({"result":true,"items":[)";
    for (int i = 0; i < 2000; ++i) {
        std::string n = std::to_string(100000 + i);
        list += std::string(i ? "," : "") + R"({"id":)" + n + R"(,"studentId":"stu-2026-)" + n + R"(","name":"学生)" + n
            + R"(","className":"大班（3）班 向日葵","status":1,"score":87.5,"checked":false,)"
            + R"("remark":"晨检正常，体温36.5℃，精神状态良好，已按时用早餐；家长留言：今天下午由奶奶接送",)"
            + R"("headImg":"https://img.quillmere.example/head/2026/12/)" + n + R"(_200x200.jpg",)"
            + R"("createTime":"2026-12-14 08:00:00","parentPhone":"13800100123","tags":["午睡","过敏：花生"]})";
    }
    list += "]}";
    std::string tiny = R"({"result":true,"items":[)";
    // Starting at 1000000 keeps ids at seven digits, so a row with its comma takes 15 bytes and
    // the bound of 12 allows about 180 bytes per row.
    for (int i = 0; i < 20000; ++i)
        tiny += std::string(i ? "," : "") + R"({"id":)" + std::to_string(1000000 + i) + "}";
    tiny += "]}";
    // Generous bounds: they catch a return to a record costing many times
    // its text, not the last few bytes.
    const Case cases[] = {
        { "a list of records of 12 keys", list, 3.0 },
        { "one-key rows", tiny, 12.0 },
    };
    for (const auto& c : cases) {
        // Parsed once and dropped, so that buffers surviving a parse are already in the first
        // reading and not charged to the reply.
        DataResult::fromJSONString(c.json); // the reader's kept buffers
        long long before = heldBytes();
        auto reply = DataResult::fromJSONString(c.json);
        long long records = heldBytes() - before;
        // A reply that failed to parse would hold few bytes and pass the bound, so the row count
        // is checked first.
        ASSERT_GT(reply->getItemsCount(), 1000u) << c.what;
        EXPECT_LE(double(records), c.bound * double(c.json.size()))
            << c.what << ": " << records << " bytes for " << c.json.size() << " bytes of text";
    }
}

} // namespace
