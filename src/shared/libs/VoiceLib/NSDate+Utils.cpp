/*
 * Computes date parts, shifted dates and date texts with ICU's Gregorian calendar in the default
 * time zone and the platform's formatter. Parts are read through a calendar built anew for each
 * call, so nothing is shared between calls. Day shifts go through the calendar, while hour and
 * minute shifts add plain seconds. Whatever depends on the present takes it from the environment's
 * clock, so replacing that clock moves "today" for all of these functions.
 */
#include "NSDate+Utils.h"

#include "platform/os/Clock.h"
#include "platform/os/DateFormatter.h"
#include "platform/os/Environment.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace NSDateUtils {

namespace {

Date plusSeconds(Date date, double seconds)
{
    // The cast drops any fraction finer than the date type can hold.
    return date + std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds));
}

Date now()
{
    const double wall = os::Environment::current().clock().wallTime();
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(wall)));
}

// Null when ICU cannot create a calendar, so callers must test the result.
std::unique_ptr<icu::Calendar> calendarAt(Date date)
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(status);
    if (U_FAILURE(status))
        return nullptr;
    calendar->setTime(os::DateFormatter::toMillis(date), status);
    return calendar;
}

int field(Date date, UCalendarDateFields which)
{
    auto calendar = calendarAt(date);
    UErrorCode status = U_ZERO_ERROR;
    // Without a calendar the answer is 0, which `month` turns into 1 and `weekday` into an empty
    // text.
    return calendar ? calendar->get(which, status) : 0;
}

// The number of the date's day in the local zone (days since a fixed start).
int localDayNumber(Date date)
{
    // ICU changes this field at local midnight, so subtracting two values gives calendar days.
    return field(date, UCAL_JULIAN_DAY);
}

std::string format(Date date, const std::string& pattern, bool utc = false)
{
    return os::DateFormatter::format(date, pattern, { .utc = utc });
}

} // namespace

Date dateWithYear(int year, int month, int day, int hour, int minute, int second)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(status);
    // Clearing removes the current moment's fields. `set` does not touch the milliseconds, which
    // would otherwise leak into the result.
    calendar.clear();
    // ICU counts months from 0, so March, 3, is passed as 2. The calendar is lenient: January 32
    // becomes February 1.
    calendar.set(year, month - 1, day, hour, minute, second);
    return os::DateFormatter::fromMillis(calendar.getTime(status));
}

// Counts completed days, not midnights passed: from 22:00 to 08:00 the next morning is 0, where
// `daysBetweenCurrentDateAndDate` would see a change of date.
int daysOffsetBetweenStartDate(Date start, Date end)
{
    auto calendar = calendarAt(start);
    if (!calendar)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    return calendar->fieldDifference(os::DateFormatter::toMillis(end), UCAL_DATE, status);
}

Date dateWithHour(int hour, int minute)
{
    // The clock is read once, so year, month and day belong to the same moment even around
    // midnight.
    const Date today = now();
    return dateWithYear(year(today), month(today), day(today), hour, minute, 0);
}

int year(Date date)
{
    return field(date, UCAL_YEAR);
}
int month(Date date)
{
    // ICU's months run from 0 to 11.
    return field(date, UCAL_MONTH) + 1;
}
int day(Date date)
{
    return field(date, UCAL_DATE);
}
int hour(Date date)
{
    return field(date, UCAL_HOUR_OF_DAY);
}
int minute(Date date)
{
    return field(date, UCAL_MINUTE);
}
int second(Date date)
{
    return field(date, UCAL_SECOND);
}

// The weekday of the date it is asked of, not of the day it is asked on:
// a date's weekday that followed the clock would be wrong for every other day.
std::string weekday(Date date)
{
    static const char* const kNames[] = { "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六" };
    const int value = field(date, UCAL_DAY_OF_WEEK);
    // ICU numbers Sunday 1 to Saturday 7, so Wednesday, 4, takes entry 3, "星期三".
    return value >= 1 && value <= 7 ? kNames[value - 1] : "";
}

std::string timeHourMinute(Date date)
{
    return format(date, "HH:mm");
}

std::string timeHourMinuteWithPrefix(Date date)
{
    return timeHourMinuteWithPrefix(date, true, false);
}

std::string timeHourMinuteWithSuffix(Date date)
{
    return timeHourMinuteWithPrefix(date, false, true);
}

std::string timeHourMinuteWithPrefix(Date date, bool prefix, bool suffix)
{
    // Noon starts the afternoon: "上午12:30" would call half past noon morning.
    const bool afternoon = hour(date) >= 12;
    std::string text = timeHourMinute(date);
    if (prefix)
        text = (afternoon ? "下午" : "上午") + text;
    // Added last and therefore in front: 14:05 with both markers becomes "pm下午14:05".
    if (suffix)
        text = (afternoon ? "pm" : "am") + text;
    return text;
}

std::string stringTime(Date date)
{
    return timeHourMinute(date);
}
std::string stringMonthDay(Date date)
{
    return format(date, "MM.dd");
}
std::string dateMonthDayWithDate(std::optional<Date> date)
{
    return stringMonthDay(date.value_or(now()));
}
std::string stringYearMonthDay(Date date)
{
    return format(date, dateFormatString());
}
std::string stringYearMonthDayWithDate(std::optional<Date> date)
{
    return stringYearMonthDay(date.value_or(now()));
}
std::string stringYearMonthDayHourMinuteSecond(Date date)
{
    return format(date, timestampFormatString());
}

std::string stringYearMonthDayCompareToday(Date date)
{
    // Only the date counts, not the hours: at 23:00, a time two hours ahead is already "Tomorrow".
    switch (daysBetweenCurrentDateAndDate(date)) {
    case 0:
        return "Today";
    case 1:
        return "Tomorrow";
    case -1:
        return "Yesterday";
    default:
        return stringYearMonthDay(date);
    }
}

std::string stringLoacalDate()
{
    const Date current = now();
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // `false` says that the time passed in is UTC, not local. The offsets come back in
    // milliseconds.
    zone->getOffset(os::DateFormatter::toMillis(current), false, raw, dst, status);
    // The moment is shifted by the zone's offset and then formatted as UTC. At eight hours ahead,
    // 28,800,000 ms become 28,800 seconds. The two go together: formatting in the local zone would
    // apply the offset twice.
    return format(plusSeconds(current, (raw + dst) / 1000.0), timestampFormatString(), true);
}

std::string dateFormatString()
{
    return "yyyy-MM-dd";
}
std::string timeFormatString()
{
    return "HH:mm:ss";
}
std::string timestampFormatString()
{
    return "yyyy-MM-dd HH:mm:ss";
}
// Ends at the minutes, and `stringCutSeconds` relies on that.
std::string timestampFormatStringSubSeconds()
{
    return "yyyy-MM-dd HH:mm";
}
std::string dbFormatString()
{
    return timestampFormatString();
}

// A day added is a day of the local calendar: the same time on the next
// date, whatever the length of the day the clocks change on.
Date dateByAddingDays(Date date, int days)
{
    auto calendar = calendarAt(date);
    if (!calendar)
        return date;
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_DATE, days, status);
    const UDate moved = calendar->getTime(status);
    // If ICU reports an error the date comes back unshifted, as it does without a calendar.
    return U_FAILURE(status) ? date : os::DateFormatter::fromMillis(moved);
}
Date dateBySubtractingDays(Date date, int days)
{
    return dateByAddingDays(date, -days);
}
Date dateWithDaysFromNow(int days)
{
    return dateByAddingDays(now(), days);
}
Date dateWithDaysBeforeNow(int days)
{
    return dateBySubtractingDays(now(), days);
}
Date dateTomorrow()
{
    return dateWithDaysFromNow(1);
}
Date dateYesterday()
{
    return dateWithDaysBeforeNow(1);
}
// Hours and minutes are elapsed time, unlike days: 24 hours across a clock change land on another
// time of day. The factor 3600.0 makes the product a double, so a large count cannot overflow an
// int.
Date dateWithHoursFromNow(int hours)
{
    return plusSeconds(now(), 3600.0 * hours);
}
Date dateWithHoursBeforeNow(int hours)
{
    return plusSeconds(now(), -3600.0 * hours);
}
Date dateWithMinutesFromNow(int minutes)
{
    return plusSeconds(now(), 60.0 * minutes);
}
Date dateWithMinutesBeforeNow(int minutes)
{
    return plusSeconds(now(), -60.0 * minutes);
}

bool isEqualToDateIgnoringTime(Date date, Date other)
{
    // All three parts must match, as the day number alone recurs every month. Both dates are read
    // in the local zone.
    return year(date) == year(other) && month(date) == month(other) && day(date) == day(other);
}

std::optional<Date> dateStandardFormatTimeZeroWithDate(std::optional<Date> date)
{
    // Goes through text: 17:30 on 2024-05-06 is written as "2024-05-06", given " 00:00:00" and
    // parsed again. The date part must therefore match the start of the timestamp pattern.
    return dateFromString(stringYearMonthDay(date.value_or(now())) + " 00:00:00", timestampFormatString());
}

int daysBetweenCurrentDateAndDate(Date date)
{
    // Days are counted on the calendar of the local zone, never as seconds
    // over 86,400: a day the clocks go forward or back is 23 or 25 hours long,
    // and any time tomorrow is still tomorrow.
    return localDayNumber(date) - localDayNumber(now());
}

std::optional<Date> dateFromString(const std::string& text)
{
    return dateFromString(text, timestampFormatString());
}

std::optional<Date> dateFromString(const std::string& text, const std::string& pattern)
{
    // A leading part that reads is enough, as on the phone.
    return os::DateFormatter(pattern).parse(text, false);
}

std::string string(Date date)
{
    return format(date, timestampFormatString());
}
std::string stringCutSeconds(Date date)
{
    return format(date, timestampFormatStringSubSeconds());
}
std::string stringWithFormat(Date date, const std::string& pattern)
{
    return format(date, pattern);
}

} // namespace NSDateUtils
