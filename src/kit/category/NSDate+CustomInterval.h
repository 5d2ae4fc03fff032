#pragma once

#include <chrono>
#include <string>

// Date operations with the Chinese formats the pages show, in the local
// time zone and calendar (ICU). "Now" is the wall clock of the current environment.
namespace NSDateCustomInterval {

using Date = std::chrono::system_clock::time_point;

// Now plus `years` years (negative for the past): the same day and time.
Date dateWithYearIntervalSinceNow(int years);
// The absolute number of seconds between the two dates.
double absIntervalSinceDate(Date date, Date other);
double absIntervalSinceNow(Date date);
// "yyyy年".
std::string yyyyNian(Date date);
// "M月d日", without leading zeros.
std::string YueRi(Date date);
// The day of the month, "d".
std::string getDate(Date date);
// "一月" ... "十一月" for 1 to 11, "十二月" otherwise.
std::string getCNYue(Date date);
// "yyyy-MM-dd".
std::string YYYYMMDD(Date date);

} // namespace NSDateCustomInterval
