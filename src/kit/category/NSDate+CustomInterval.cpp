#include "NSDate+CustomInterval.h"

#include "platform/os/Clock.h"
#include "platform/os/DateFormatter.h"
#include "platform/os/Environment.h"

#include <unicode/calendar.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace NSDateCustomInterval {

namespace {

// One formatter per pattern, made on first use and kept for the environment.
struct Formatters {
    std::mutex mutex;
    std::map<std::string, os::DateFormatter> byPattern;
};

Date fromMillis(double ms)
{
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::milliseconds(std::llround(ms))));
}

Date now()
{
    return fromMillis(os::Environment::current().clock().wallTime() * 1000.0);
}

std::string format(Date date, const char* pattern)
{
    auto formatters = os::Environment::current().singleton<Formatters>();
    std::lock_guard lock(formatters->mutex);
    auto it = formatters->byPattern.find(pattern);
    if (it == formatters->byPattern.end())
        it = formatters->byPattern.emplace(pattern, os::DateFormatter(pattern, { .rootLocale = true })).first;
    return it->second.format(date);
}

} // namespace

Date dateWithYearIntervalSinceNow(int years)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status))
        return now();
    calendar->setTime(os::DateFormatter::toMillis(now()), status);
    calendar->add(UCAL_YEAR, years, status);
    const double ms = calendar->getTime(status);
    return U_FAILURE(status) ? now() : fromMillis(ms);
}

double absIntervalSinceDate(Date date, Date other)
{
    return std::abs(std::chrono::duration<double>(date - other).count());
}

double absIntervalSinceNow(Date date)
{
    return absIntervalSinceDate(date, now());
}

std::string yyyyNian(Date date)
{
    return format(date, "yyyy年");
}

std::string YueRi(Date date)
{
    return format(date, "M月d日");
}

std::string getDate(Date date)
{
    return format(date, "d");
}

std::string getCNYue(Date date)
{
    static constexpr const char* kNames[]
        = { "一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月" };
    const int month = std::atoi(format(date, "M").c_str());
    return month >= 1 && month <= 11 ? kNames[month - 1] : "十二月";
}

std::string YYYYMMDD(Date date)
{
    return format(date, "yyyy-MM-dd");
}

} // namespace NSDateCustomInterval
