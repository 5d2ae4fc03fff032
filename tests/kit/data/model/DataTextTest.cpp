// Texts of records: held in place or in shared blocks, read back exactly,
// shared by copies, and kept by whoever holds them after the reply is gone.
#include "kit/data/model/DataText.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class DataTextTest : public testing_support::EnvironmentTest { };

// Texts on both sides of each storage boundary: in place (up to 15 bytes),
// in a reply's shared block, in a block of their own (long ones).
std::vector<std::string> boundaryTexts()
{
    return {
        "",
        "a",
        std::string(15, 'x'),
        std::string(16, 'y'),
        "晨检正常，体温36.5℃", // multi-byte, past 15 bytes
        std::string("nul\0inside, and long enough", 27),
        std::string(4096, 'm'),
        std::string(4097, 'n'),
        std::string(200000, 'z'),
    };
}

std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\0')
            out += "\\u0000";
        else
            out += c;
    }
    return out + "\"";
}

TEST_F(DataTextTest, TextsReadBackExactlyHoweverTheyAreHeld)
{
    for (const auto& text : boundaryTexts()) {
        DataText own(text);
        DataText placed = DataText::placed(text);
        EXPECT_EQ(own.view(), text) << text.size();
        EXPECT_EQ(placed.view(), text) << text.size();
        EXPECT_EQ(own.size(), text.size());
        EXPECT_EQ(own.empty(), text.empty());
        EXPECT_TRUE(own == placed);

        DataText copy = placed;
        DataText moved = std::move(own);
        EXPECT_EQ(copy.view(), text);
        EXPECT_EQ(moved.view(), text);
        EXPECT_TRUE(own.empty()) << "a text moved from reads as empty";
        copy = moved;
        moved = DataText("other");
        EXPECT_EQ(copy.view(), text);
        EXPECT_EQ(moved.view(), "other");
        const DataText& alias = copy;
        copy = alias;
        EXPECT_EQ(copy.view(), text);

        // Through records, as a reply and as set by the app.
        auto item = DataItem::fromJSONString("{\"t\":" + jsonText(text) + "}");
        EXPECT_EQ(item->getString("t"), text) << text.size();
        ASSERT_TRUE(item->find("t")->string());
        EXPECT_EQ(*item->find("t")->string(), text);
        auto set = DataItem::create();
        set->setString(text, "t");
        EXPECT_TRUE(set->equals(item)) << text.size();
    }
}

TEST_F(DataTextTest, RecordsKeptFromAReplyOutliveItAndLaterReplies)
{
    std::string json = R"({"result":true,"items":[)";
    for (int i = 0; i < 3000; ++i)
        json += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"remark":"第)" + std::to_string(i)
            + R"(条：晨检正常，体温正常，精神状态良好"})";
    json += "]}";

    DataItemPtr kept;
    DataValue keptValue;
    {
        auto reply = DataResult::fromJSONString(json);
        ASSERT_EQ(reply->getItemsCount(), 3000u);
        kept = reply->getItem(1234);
        keptValue = reply->getItem(2999)->getObject("remark");
    }
    // Later replies reuse the blocks the first one gave back; what is still
    // held must not be overwritten.
    for (int round = 0; round < 3; ++round) {
        auto other = DataResult::fromJSONString(json);
        other->getItem(1234)->setString("changed by a later page", "remark");
    }
    EXPECT_EQ(kept->getString("remark"), "第1234条：晨检正常，体温正常，精神状态良好");
    EXPECT_EQ(keptValue.asString(), "第2999条：晨检正常，体温正常，精神状态良好");

    // A held record is still changed on its own.
    auto copy = kept->copy();
    kept->setString("改过", "remark");
    EXPECT_EQ(kept->getString("remark"), "改过");
    EXPECT_EQ(copy->getString("remark"), "第1234条：晨检正常，体温正常，精神状态良好");
}

TEST_F(DataTextTest, TextsMayBeLetGoOnAnotherThread)
{
    std::vector<DataItemPtr> rows;
    {
        std::string json = "[";
        for (int i = 0; i < 5000; ++i)
            json += std::string(i ? "," : "") + R"({"a":"a text longer than fifteen bytes )" + std::to_string(i)
                + R"("})";
        json += "]";
        auto list = DataItemArray::fromJSONString(json);
        for (std::size_t i = 0; i < list->size(); ++i)
            rows.push_back(list->getItem(i));
    }
    std::vector<DataValue> copies;
    for (std::size_t i = 0; i < rows.size(); i += 2)
        copies.push_back(rows[i]->getObject("a"));
    // Half the texts are let go on a worker while this thread reads more.
    std::thread worker([taken = std::move(rows)]() mutable { taken.clear(); });
    for (int round = 0; round < 20; ++round)
        DataItemArray::fromJSONString(R"([{"a":"another reply's text, longer than 15"}])");
    worker.join();
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(copies[i].asString(), "a text longer than fifteen bytes " + std::to_string(i * 2));
}

TEST_F(DataTextTest, ValuesOfEveryKindStaySmallAndCompareByContent)
{
    EXPECT_EQ(sizeof(DataText), 16u);
    EXPECT_EQ(sizeof(DataValue), 24u);
    EXPECT_EQ(sizeof(DataItem::Entry), 32u);

    DataBytes raw { 1, 2, 3 };
    DataValue bytes(raw);
    DataValue same(DataBytes { 1, 2, 3 });
    DataValue other(DataBytes { 1, 2 });
    ASSERT_TRUE(bytes.bytes());
    EXPECT_EQ(*bytes.bytes(), raw);
    EXPECT_TRUE(bytes.equals(same));
    EXPECT_FALSE(bytes.equals(other));
    EXPECT_FALSE(bytes.string());

    auto held = std::make_shared<int>(7);
    DataValue object { DataObject(held) };
    EXPECT_EQ(object.object<int>(), held);
    EXPECT_EQ(object.object<long>(), nullptr);
    EXPECT_TRUE(object.equals(DataValue { DataObject(held) }));
    EXPECT_FALSE(object.equals(DataValue { DataObject(std::make_shared<int>(7)) }));
    EXPECT_TRUE(DataValue(DataObject(std::shared_ptr<int>())).isNil());
}

} // namespace
