/*
 * Checks the date helpers: parts and texts of a date, and the words for yesterday, today and
 * tomorrow. "Now" comes from the test's virtual clock, so results relative to today don't depend
 * on the day the tests run. The first fixture takes the time zone as it finds it. The second sets
 * ICU's default zone and moves the clock to days on which the hour changes, and puts the zone back
 * afterwards.
 */
#include "shared/libs/VoiceLib/NSDate+Utils.h"

#include "support/EnvironmentTest.h"

#include <cstdlib>
#include <unicode/timezone.h>

namespace {

// Dates are built and read in the local time zone, so the checks hold in any zone.
class NSDateUtilsTest : public testing_support::EnvironmentTest {
protected:
    // The virtual clock's wall time as a local date.
    NSDateUtils::Date today() { return NSDateUtils::dateWithDaysFromNow(0); }
};

TEST_F(NSDateUtilsTest, PartsAndFixedFormats)
{
    // A leap day with one-digit parts, so the fixed formats show their zero padding and "yyyy/M/d"
    // shows that it has none.
    const auto date = NSDateUtils::dateWithYear(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(NSDateUtils::year(date), 2024);
    EXPECT_EQ(NSDateUtils::month(date), 2);
    EXPECT_EQ(NSDateUtils::day(date), 29);
    EXPECT_EQ(NSDateUtils::hour(date), 13);
    EXPECT_EQ(NSDateUtils::minute(date), 5);
    EXPECT_EQ(NSDateUtils::second(date), 9);
    EXPECT_EQ(NSDateUtils::string(date), "2024-02-29 13:05:09");
    EXPECT_EQ(NSDateUtils::stringCutSeconds(date), "2024-02-29 13:05");
    EXPECT_EQ(NSDateUtils::stringMonthDay(date), "02.29");
    EXPECT_EQ(NSDateUtils::stringYearMonthDay(date), "2024-02-29");
    EXPECT_EQ(NSDateUtils::stringWithFormat(date, "yyyy/M/d"), "2024/2/29");
    EXPECT_EQ(NSDateUtils::dateFromString("2024-02-29 13:05:09"), date);
    // Text that cannot be read gives an empty result, not some default date.
    EXPECT_FALSE(NSDateUtils::dateFromString("not a date"));
    EXPECT_EQ(NSDateUtils::daysOffsetBetweenStartDate(date, NSDateUtils::dateWithYear(2024, 3, 3, 13, 5, 9)), 3);
    // Completed days are counted: one second short of the third day gives 2.
    EXPECT_EQ(NSDateUtils::daysOffsetBetweenStartDate(date, NSDateUtils::dateWithYear(2024, 3, 3, 13, 5, 8)), 2);
}

TEST_F(NSDateUtilsTest, WeekdayOfTheDateItself)
{
    // 2024-02-25 was a Sunday.
    const char* names[] = { "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六" };
    // From i = 5 on the day runs past the 29th: 30 and 31 February become 1 and 2 March, a Friday
    // and a Saturday. The test relies on dateWithYear() rolling over.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(NSDateUtils::weekday(NSDateUtils::dateWithYear(2024, 2, 25 + i, 10, 0, 0)), names[i]) << i;
}

// The marker changes at noon, but the hour stays on the 24-hour clock, so 13:05 does not become
// 01:05. In both functions the marker stands before the time, whatever their names say.
TEST_F(NSDateUtilsTest, MarkersBeforeTheTime)
{
    struct Case {
        int hour, minute;
        const char* prefixed;
        const char* suffixed;
    };
    const Case cases[] = {
        { 0, 5, "上午00:05", "am00:05" },
        { 11, 59, "上午11:59", "am11:59" },
        { 12, 30, "下午12:30", "pm12:30" },
        { 13, 5, "下午13:05", "pm13:05" },
    };
    for (const auto& c : cases) {
        const auto date = NSDateUtils::dateWithYear(2024, 5, 1, c.hour, c.minute, 0);
        EXPECT_EQ(NSDateUtils::timeHourMinuteWithPrefix(date), c.prefixed);
        EXPECT_EQ(NSDateUtils::timeHourMinuteWithSuffix(date), c.suffixed);
    }
    const auto date = NSDateUtils::dateWithYear(2024, 5, 1, 9, 0, 0);
    // The two flags switch the two markers independently; with both on, "am" comes first, and with
    // both off the bare time is left.
    EXPECT_EQ(NSDateUtils::timeHourMinuteWithPrefix(date, true, true), "am上午09:00");
    EXPECT_EQ(NSDateUtils::timeHourMinuteWithPrefix(date, false, false), "09:00");
}

TEST_F(NSDateUtilsTest, ComparedWithToday)
{
    const auto now = today();
    const int y = NSDateUtils::year(now), m = NSDateUtils::month(now), d = NSDateUtils::day(now);
    // One minute before midnight is still "Today", and a day later is "Tomorrow". Together with
    // 00:01 on the next day this shows that the calendar date counts, not the hours in between.
    const auto lateTonight = NSDateUtils::dateWithYear(y, m, d, 23, 59, 0);
    EXPECT_EQ(NSDateUtils::stringYearMonthDayCompareToday(lateTonight), "Today");
    EXPECT_EQ(NSDateUtils::stringYearMonthDayCompareToday(NSDateUtils::dateByAddingDays(lateTonight, 1)), "Tomorrow");
    EXPECT_EQ(NSDateUtils::stringYearMonthDayCompareToday(
                  NSDateUtils::dateWithYear(y, m, d, 0, 1, 0) + std::chrono::hours(24)),
        "Tomorrow");
    EXPECT_EQ(NSDateUtils::stringYearMonthDayCompareToday(NSDateUtils::dateYesterday()), "Yesterday");
    const auto later = NSDateUtils::dateWithDaysFromNow(5);
    // Beyond tomorrow there is no word, and the plain date is returned.
    EXPECT_EQ(NSDateUtils::stringYearMonthDayCompareToday(later), NSDateUtils::stringYearMonthDay(later));
    EXPECT_TRUE(NSDateUtils::isEqualToDateIgnoringTime(lateTonight, NSDateUtils::dateWithHour(1, 2)));
    // No date at all is taken as today.
    EXPECT_EQ(NSDateUtils::stringYearMonthDayWithDate(std::nullopt), NSDateUtils::stringYearMonthDay(now));
    EXPECT_EQ(NSDateUtils::stringLoacalDate(), NSDateUtils::string(now));
}

// The days around each change of the clocks in two zones: any time of the
// next date reads "Tomorrow" and any time of the last one "Yesterday", on a
// day 23 or 25 hours long as on any other; a day added keeps the time of day.
class NSDateUtilsClockChangeTest : public NSDateUtilsTest {
protected:
    // createDefault() returns a copy that belongs to the caller, so it outlasts the zone changes
    // the test makes.
    NSDateUtilsClockChangeTest()
        : saved_(icu::TimeZone::createDefault())
    {
    }
    // Hands the saved zone to ICU, which owns it from then on; deleting it here as well would free
    // it twice.
    ~NSDateUtilsClockChangeTest() override { icu::TimeZone::adoptDefault(saved_); }

    // ICU takes ownership of the new zone. A misspelt id gives its unknown zone, not null, and the
    // test would then run without any change of the clocks.
    static void useZone(const char* id) { icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(id)); }
    // Wall time is the start plus what the virtual clock has run, so the elapsed part is taken
    // off: for wall time 1000 after 30 seconds the start becomes 970. Set the zone before building
    // the date passed in.
    void setNow(NSDateUtils::Date date)
    {
        const double wall = std::chrono::duration<double>(date.time_since_epoch()).count();
        clock().setWallStart(wall - clock().now());
    }

private:
    icu::TimeZone* saved_;
};

TEST_F(NSDateUtilsClockChangeTest, DayWordsAndAddedDaysAcrossBothChangesInTwoZones)
{
    struct Change {
        const char* zone;
        int year, month, day;
    };
    // In each zone the first day has 23 hours and the second 25.
    const Change changes[] = {
        { "Europe/Berlin", 2026, 3, 29 },
        { "Europe/Berlin", 2026, 10, 25 },
        { "America/New_York", 2026, 3, 8 },
        { "America/New_York", 2026, 11, 1 },
    };
    struct Clock {
        int hour, minute;
    };
    // None of these times falls into the hour that is skipped or repeated at night, so each exists
    // exactly once on every day tested.
    const Clock times[] = { { 0, 0 }, { 12, 0 }, { 23, 59 } };
    const char* words[] = { "Yesterday", "Today", "Tomorrow" };
    for (const auto& c : changes) {
        useZone(c.zone);
        // Now stands on the day before the change, on the day itself and on the day after.
        for (int nowOffset = -1; nowOffset <= 1; ++nowOffset) {
            for (const auto& at : times) {
                setNow(NSDateUtils::dateWithYear(c.year, c.month, c.day + nowOffset, at.hour, at.minute, 0));
                for (int offset = -1; offset <= 2; ++offset) {
                    for (const auto& t : times) {
                        // The day may fall outside its month: 1 November with both offsets at -1
                        // gives day -1, which is 30 October.
                        const auto date = NSDateUtils::dateWithYear(
                            c.year, c.month, c.day + nowOffset + offset, t.hour, t.minute, 0);
                        SCOPED_TRACE(std::string(c.zone) + " now "
                            + NSDateUtils::string(NSDateUtils::dateWithDaysFromNow(0)) + ", date "
                            + NSDateUtils::string(date));
                        // Dividing the difference by 24 hours would fail here: in Berlin, from 29
                        // March 00:00 to 30 March 00:00 is 23 hours, yet the answer has to be 1.
                        EXPECT_EQ(NSDateUtils::daysBetweenCurrentDateAndDate(date), offset);
                        // Offsets -1 to 1 pick a word at index 0 to 2. Offset 2 has none and must
                        // read as a plain date.
                        EXPECT_EQ(NSDateUtils::stringYearMonthDayCompareToday(date),
                            offset <= 1 ? words[offset + 1] : NSDateUtils::stringYearMonthDay(date));
                    }
                }
                const auto tomorrow = NSDateUtils::dateTomorrow();
                const auto yesterday = NSDateUtils::dateYesterday();
                EXPECT_EQ(NSDateUtils::stringYearMonthDayCompareToday(tomorrow), "Tomorrow") << c.zone;
                EXPECT_EQ(NSDateUtils::stringYearMonthDayCompareToday(yesterday), "Yesterday") << c.zone;
                // An added day keeps the time of day: noon on 28 March gives noon on the 29th, 23
                // hours later, and not 13:00.
                EXPECT_EQ(
                    NSDateUtils::stringTime(tomorrow), NSDateUtils::stringTime(NSDateUtils::dateWithDaysFromNow(0)));
            }
        }
    }
}

} // namespace
