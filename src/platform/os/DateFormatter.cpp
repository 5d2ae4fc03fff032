/*
 * Wraps an ICU date format behind standard strings and time points. Text crosses between UTF-8 and
 * ICU's UTF-16, and dates cross as milliseconds since 1970. A pattern that ICU refuses leaves
 * format_ null, which format() and parse() check first.
 */
#include "DateFormatter.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace os {

namespace {

icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

} // namespace

DateFormatter::DateFormatter(std::string_view pattern)
    : DateFormatter(pattern, Options())
{
}

DateFormatter::DateFormatter(std::string_view pattern, Options options)
{
    UErrorCode status = U_ZERO_ERROR;
    auto f = options.rootLocale
        ? std::make_unique<icu::SimpleDateFormat>(unicode(pattern), icu::Locale::getRoot(), status)
        : std::make_unique<icu::SimpleDateFormat>(unicode(pattern), status);
    if (U_FAILURE(status))
        return;
    // The format takes ownership of the zone; without this call it keeps ICU's default zone.
    if (options.utc)
        f->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    f->setLenient(options.lenient);
    format_ = std::move(f);
}

// Defined here because the header only declares SimpleDateFormat, and unique_ptr needs the full
// type to delete it.
DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

std::string DateFormatter::format(Date date) const
{
    if (!format_)
        return {};
    icu::UnicodeString out;
    format_->format(toMillis(date), out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::optional<DateFormatter::Date> DateFormatter::parse(std::string_view text, bool whole) const
{
    if (!format_)
        return std::nullopt;
    auto u = unicode(text);
    icu::ParsePosition position(0);
    UDate date = format_->parse(u, position);
    // An index still at 0 means that nothing was read.
    if (position.getErrorIndex() >= 0 || position.getIndex() == 0)
        return std::nullopt;
    // Both counts are in UTF-16 units. With "yyyy-MM-dd", "2024-01-05x" stops at 10 of 11 and is
    // refused unless whole is false.
    if (whole && position.getIndex() != u.length())
        return std::nullopt;
    return fromMillis(date);
}

std::string DateFormatter::format(Date date, std::string_view pattern, Options options)
{
    return DateFormatter(pattern, options).format(date);
}

double DateFormatter::toMillis(Date date)
{
    // Anything finer than a millisecond is cut off, so a date may not survive the round trip
    // exactly.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

DateFormatter::Date DateFormatter::fromMillis(double millis)
{
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double, std::milli>(millis)));
}

} // namespace os
