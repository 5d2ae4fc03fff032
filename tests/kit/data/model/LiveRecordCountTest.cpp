/*
 * Checks what the debug log says about live records and envelopes while a parsed reply and a
 * hand-made record come and go. A sink collects the matching log lines, and each case sets the
 * three switches, notes the counts it starts from, and lets its objects die in an inner block
 * before it reads the lines. The switches must be set before the objects are made, and the lines
 * read only after the block ends, or the releases would be missing. Settings and sink outlive a
 * test body, so they are put back afterwards.
 */
#include "kit/data/model/LiveRecordCount.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Log.h"

#include "support/EnvironmentTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LiveRecordCountTest : public testing_support::EnvironmentTest {
protected:
    void TearDown() override
    {
        auto& settings = AppSettings::current();
        settings.APP_DEBUG_ENABLED = false;
        settings.APP_DEBUG_PRINT_DATAITEM_COUNT = false;
        settings.APP_DEBUG_PRINT_DATARESULT_COUNT = false;
        // The sink writes to a vector local to the test body, so it must not stay installed.
        env().log().setSink(nullptr);
    }
};

// Records and envelopes are counted in the log only while the debug switch
// and their own count switch are both on; every record counts, those the
// reply's reader hands out as well as those made by hand.
TEST_F(LiveRecordCountTest, RecordsAndEnvelopesAreCountedOnlyUnderBothSwitches)
{
    struct Case {
        bool debug, records, envelopes;
    };
    const Case cases[] = {
        { false, false, false },
        { false, true, true },
        { true, false, false },
        { true, true, false },
        { true, false, true },
        { true, true, true },
    };
    std::vector<std::string> lines;
    env().log().setLevel(os::Log::Level::Debug);
    env().log().setSink([&](os::Log::Level, const std::string&, const std::string& line) {
        // rfind from position 0 matches only at the start of the line.
        if (line.rfind("DEBUG: Data", 0) == 0)
            lines.push_back(line);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "debug " << c.debug << ", records " << c.records << ", envelopes " << c.envelopes);
        auto& settings = AppSettings::current();
        settings.APP_DEBUG_ENABLED = c.debug;
        settings.APP_DEBUG_PRINT_DATAITEM_COUNT = c.records;
        settings.APP_DEBUG_PRINT_DATARESULT_COUNT = c.envelopes;
        // Objects may be alive already, so the checks are relative to these numbers.
        const int records = LiveRecordCount::count(LiveRecordCount::Kind::DataItem);
        const int envelopes = LiveRecordCount::count(LiveRecordCount::Kind::DataResult);
        lines.clear();
        {
            auto reply = DataResult::fromJSONString(R"({"result":true,"items":[{"id":1},{"id":2,"child":{"a":1}}]})");
            ASSERT_EQ(reply->getItem(1)->getDataItem("child")->getInt("a"), 1);
            auto made = DataItem::fromDictionary({ { "id", 3 } });
            reply->items()->addObject(made);
        }
        std::vector<std::string> recordLines, envelopeLines;
        for (const auto& line : lines)
            (line.find("DataItem") != std::string::npos ? recordLines : envelopeLines).push_back(line);

        const bool countsRecords = c.debug && c.records, countsEnvelopes = c.debug && c.envelopes;
        if (!countsRecords) {
            EXPECT_TRUE(recordLines.empty());
        } else {
            // The detail record, two rows, a child and one made by hand, and
            // every one of them released again.
            ASSERT_GE(recordLines.size(), 10u);
            // The first record raises the count by one and the last release brings it back to the
            // start, so none is left over.
            EXPECT_EQ(recordLines.front(), "DEBUG: DataItem Count <init>: " + std::to_string(records + 1));
            EXPECT_EQ(recordLines.back(), "DEBUG: DataItem Count <dealloc>: " + std::to_string(records));
        }
        if (!countsEnvelopes) {
            EXPECT_TRUE(envelopeLines.empty());
        } else {
            // One envelope is made, so exactly two lines are expected, in this order.
            EXPECT_EQ(envelopeLines,
                (std::vector<std::string> { "DEBUG: DataResult Count <init>: " + std::to_string(envelopes + 1),
                    "DEBUG: DataResult Count <dealloc>: " + std::to_string(envelopes) }));
        }
    }
}

} // namespace
