#pragma once

#include "kit/category/NSString+Conversion.h"

#include <optional>
#include <string>

// Date parts, offsets and fixed formats in the Gregorian calendar and the
// local time zone. "Now" is the current environment's wall clock.
namespace NSDateUtils {

using Date = NSStringConversion::Date;

Date dateWithYear(int year, int month, int day, int hour, int minute, int second);
// Whole days from `start` to `end` (negative when `end` is earlier).
int daysOffsetBetweenStartDate(Date start, Date end);
// Today at that hour and minute, seconds 0.
Date dateWithHour(int hour, int minute);

int year(Date date);
int month(Date date);
int day(Date date);
int hour(Date date);
int minute(Date date);
int second(Date date);
// The Chinese name of the date's weekday ("星期日" ... "星期六").
std::string weekday(Date date);

// "HH:mm".
std::string timeHourMinute(Date date);
// "上午" (before noon) or "下午" (from noon) before "HH:mm".
std::string timeHourMinuteWithPrefix(Date date);
// "am" or "pm" before "HH:mm".
std::string timeHourMinuteWithSuffix(Date date);
// "HH:mm", the Chinese marker put before it when `prefix`, then the am/pm
// marker put before the result when `suffix`.
std::string timeHourMinuteWithPrefix(Date date, bool prefix, bool suffix);
std::string stringTime(Date date);
// "MM.dd"; the class form takes now for a missing date.
std::string stringMonthDay(Date date);
std::string dateMonthDayWithDate(std::optional<Date> date);
// "yyyy-MM-dd"; the class form takes now for a missing date.
std::string stringYearMonthDay(Date date);
std::string stringYearMonthDayWithDate(std::optional<Date> date);
std::string stringYearMonthDayHourMinuteSecond(Date date);
// "Today", "Tomorrow" or "Yesterday", else "yyyy-MM-dd".
std::string stringYearMonthDayCompareToday(Date date);
// The local time now as "yyyy-MM-dd HH:mm:ss".
std::string stringLoacalDate();

std::string dateFormatString();
std::string timeFormatString();
std::string timestampFormatString();
std::string timestampFormatStringSubSeconds();
std::string dbFormatString();

// Days of the local calendar: the same time of day that many dates on.
Date dateByAddingDays(Date date, int days);
Date dateBySubtractingDays(Date date, int days);
Date dateWithDaysFromNow(int days);
Date dateWithDaysBeforeNow(int days);
Date dateTomorrow();
Date dateYesterday();
Date dateWithHoursFromNow(int hours);
Date dateWithHoursBeforeNow(int hours);
Date dateWithMinutesFromNow(int minutes);
Date dateWithMinutesBeforeNow(int minutes);

bool isEqualToDateIgnoringTime(Date date, Date other);
// Midnight of the date's day (of today for a missing date).
std::optional<Date> dateStandardFormatTimeZeroWithDate(std::optional<Date> date);
// Calendar days from today to the date's day, in the local zone.
int daysBetweenCurrentDateAndDate(Date date);

// Parsed with "yyyy-MM-dd HH:mm:ss" or the given pattern; nullopt when it does not fit.
std::optional<Date> dateFromString(const std::string& text);
std::optional<Date> dateFromString(const std::string& text, const std::string& format);
std::string string(Date date);
std::string stringCutSeconds(Date date);
std::string stringWithFormat(Date date, const std::string& format);

} // namespace NSDateUtils
