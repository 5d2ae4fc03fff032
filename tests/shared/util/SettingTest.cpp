/*
 * Checks the do-not-disturb times: how periods from the server become windows of minutes within a
 * day, and how the local clock is compared with them. First use of the shared setting sends a
 * request, and its reply rebuilds the windows. A period that runs past midnight becomes two
 * windows. Tests either answer the scripted request or hand periods over directly, then read the
 * windows back as pairs of numbers. A plain check of colours and margin closes the tests.
 */
#include "shared/util/Setting.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Log.h"
#include "shared/libs/VoiceLib/NSDate+Utils.h"
#include "support/EnvironmentTest.h"
#include "support/ScriptedService.h"

#include <chrono>
#include <utility>
#include <vector>

namespace {

using testing_support::ScriptedService;

// Times are texts as the server sends them, hours and minutes around a colon. A period is switched
// on unless the test says otherwise.
struct Period {
    const char* start;
    const char* end;
    bool effect = true;
};

DataItemArrayPtr periods(std::initializer_list<Period> list)
{
    auto array = DataItemArray::create();
    for (const auto& p : list)
        array->addObject(
            DataItem::fromDictionary({ { "startTime", p.start }, { "endTime", p.end }, { "effect", p.effect } }));
    return array;
}

// Reads the windows back as start and end in minutes after midnight, in stored order, so tests
// also fix the order of the two halves of a split period.
std::vector<std::pair<int, int>> windows(const Setting& setting)
{
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i < setting.freeTimes()->size(); ++i) {
        auto w = setting.freeTimes()->getItem(i);
        out.emplace_back(w->getInt("startTime"), w->getInt("endTime"));
    }
    return out;
}

class SettingTest : public testing_support::EnvironmentTest {
protected:
    SettingTest()
    {
        // Has to be in place before the shared setting is first used, because that use sends a
        // request straight away.
        sender = ScriptedService::install();
        env().log().setLevel(os::Log::Level::Info);
        env().log().setSink(
            [this](os::Log::Level, const std::string&, const std::string& line) { logLines.push_back(line); });
    }

    // Moves the wall clock so the local time of day reads hour:minute.
    void setLocalTime(int hour, int minute)
    {
        // Half a minute past the full minute, so the tests at a window's end also show that
        // seconds do not count.
        const auto date = NSDateUtils::dateWithYear(2025, 12, 14, hour, minute, 30);
        const double wall = std::chrono::duration<double>(date.time_since_epoch()).count();
        // The wall clock reads its start plus the time already run, so the run time is taken off
        // to land on the wanted moment.
        clock().setWallStart(wall - clock().now());
    }

    std::shared_ptr<ScriptedService> sender;
    std::vector<std::string> logLines;
};

TEST_F(SettingTest, FirstUseAsksForThePeriodsAndBuildsWindowsFromTheReply)
{
    auto setting = Setting::sharedSetting();
    // The second call returns the same object and sends nothing, hence the single request below.
    EXPECT_EQ(setting, Setting::sharedSetting());
    ASSERT_EQ(sender->sent().size(), 1u);
    EXPECT_EQ(sender->sent()[0].path, "util/getNoDisturbTime");
    EXPECT_TRUE(setting->freeTimes()->isEmpty());

    auto reply = DataResult::create();
    reply->appendDataItemArray(periods({ { "22:00", "7:00" }, { "12:00", "13:30", false } }));
    ScriptedService::answer(sender->sent()[0], reply);
    // 22:00 is 22 * 60 = 1320 and runs to 1440, the end of the day; the rest runs from 0 to 7 * 60
    // = 420. The noon period is switched off and leaves no window.
    EXPECT_EQ(windows(*setting), (std::vector<std::pair<int, int>> { { 1320, 1440 }, { 0, 420 } }));

    // A failed update keeps the windows and only logs the server's message.
    Setting::updateFreeTime();
    ASSERT_EQ(sender->sent().size(), 2u);
    auto failure = DataResult::create();
    // Marks the reply as failed. The windows from the first reply must survive it, or a short
    // server fault would end the quiet hours.
    failure->setHasError(true);
    failure->setMessage("服务器忙");
    ScriptedService::answer(sender->sent()[1], failure);
    EXPECT_EQ(windows(*setting), (std::vector<std::pair<int, int>> { { 1320, 1440 }, { 0, 420 } }));
    EXPECT_EQ(logLines.back(), "服务器忙");
}

TEST_F(SettingTest, WindowsFromPeriods)
{
    struct Case {
        const char* name;
        DataItemArrayPtr input;
        std::vector<std::pair<int, int>> expected;
    };
    // A start not before its end is split at midnight, which also covers equal ends; 24:00 is 1440
    // and needs no split. Blanks and trailing text are passed over, so " 8: 05x" is 8 * 60 + 5 =
    // 485, and "9:" has zero minutes. Huge hours are held at 1000000, giving 60000000 minutes, and
    // are then split like a period over midnight.
    const std::vector<Case> cases {
        { "over midnight", periods({ { "22:00", "7:00" } }), { { 1320, 1440 }, { 0, 420 } } },
        { "equal ends cover the day", periods({ { "8:00", "8:00" } }), { { 480, 1440 }, { 0, 480 } } },
        { "whole day", periods({ { "0:00", "24:00" } }), { { 0, 1440 } } },
        { "seconds ignored", periods({ { "8:30:15", "9:00" } }), { { 510, 540 } } },
        { "blanks and trailing text", periods({ { " 8: 05x", "9:" } }), { { 485, 540 } } },
        { "switched off", periods({ { "9:00", "10:00", false } }), {} },
        { "no colon skipped", periods({ { "8", "9:00" }, { "10:00", "11:00" } }), { { 600, 660 } } },
        { "empty skipped", periods({ { "", "9:00" }, { "9:00", "" } }), {} },
        { "huge hours do not overflow", periods({ { "99999999999999:00", "1:00" } }),
            { { 60000000, 1440 }, { 0, 60 } } },
        { "empty list", DataItemArray::create(), {} },
        { "missing list", nullptr, {} },
    };
    Setting setting;
    for (const auto& c : cases) {
        // Puts in a window that no case expects. It must be gone after the rebuild, even for an
        // empty or missing list.
        setting.freeTime(1, 2); // a rebuild starts from nothing
        setting.rebuildFreeTime(c.input);
        EXPECT_EQ(windows(setting), c.expected) << c.name;
    }
}

TEST_F(SettingTest, NonRecordPeriodsAndMissingKeysAreSkipped)
{
    // A text and a number are not records, and the record added next has no times. All three are
    // skipped without stopping the rebuild.
    auto list = DataItemArray::fromArray({ DataValue(std::string("22:00")), DataValue(std::int32_t(5)) });
    list->addObject(DataItem::fromDictionary({ { "effect", true } }));
    Setting setting;
    setting.rebuildFreeTime(list);
    EXPECT_TRUE(setting.freeTimes()->isEmpty());
    // The skipping leaves a log line, which is looked for as a whole line anywhere in the log.
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "免打扰时间为空."), logLines.end());
}

TEST_F(SettingTest, IsFreeTimeReadsTheLocalClockWithBothEndsIncluded)
{
    auto setting = Setting::sharedSetting();
    setLocalTime(23, 59);
    // The request sent by first use is still unanswered, so there are no windows and no time of
    // day counts as free.
    EXPECT_FALSE(Setting::isFreeTime()) << "no windows";

    Setting::setFreeTime(periods({ { "22:00", "7:00" } }));
    // 7:00 is minute 420, the window's last, and still counts; 7:01 is 421 and does not. At the
    // other end 22:00 is 1320 and counts, while 21:59 is 1319 and does not.
    const std::vector<std::pair<std::pair<int, int>, bool>> times {
        { { 23, 59 }, true },
        { { 0, 0 }, true },
        { { 7, 0 }, true },
        { { 22, 0 }, true },
        { { 7, 1 }, false },
        { { 21, 59 }, false },
        { { 12, 0 }, false },
    };
    for (const auto& [time, free] : times) {
        setLocalTime(time.first, time.second);
        EXPECT_EQ(Setting::isFreeTime(), free) << time.first << ":" << time.second;
    }

    // Setting a switched-off period also removes the earlier windows, so 23:00, which was inside
    // before, is no longer free.
    Setting::setFreeTime(periods({ { "22:00", "7:00", false } }));
    setLocalTime(23, 0);
    EXPECT_FALSE(Setting::isFreeTime());
}

TEST(SettingLook, Constants)
{
    // The colours are compared with their alpha byte in front; both are fully opaque.
    EXPECT_EQ(Setting::themeColor().argb(), 0xFF00D186u);
    EXPECT_EQ(Setting::commonBGColorGray().argb(), 0xFFEFEFF4u);
    EXPECT_EQ(Setting::commonLeftMargin(), 12);
}

} // namespace
