#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace os {

// A date pattern of the phone's kind ("yyyy-MM-dd HH:mm"), formatted and
// read by ICU as the phone did. One formatter is made per pattern; a pattern
// ICU refuses gives a formatter that formats to "" and reads nothing.
// Not thread-safe: keep one per thread (or behind a lock).
class DateFormatter {
public:
    using Date = std::chrono::system_clock::time_point;

    struct Options {
        // The root locale instead of the user's (fixed digits and names).
        bool rootLocale = false;
        // Formats and reads in UTC instead of the local time zone.
        bool utc = false;
        // ICU's lenient reading (out-of-range fields roll over).
        bool lenient = true;
    };

    explicit DateFormatter(std::string_view pattern);
    DateFormatter(std::string_view pattern, Options options);
    ~DateFormatter();
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;

    bool isValid() const { return format_ != nullptr; }
    std::string format(Date date) const;
    // The date the text shows; with `whole` the pattern must take the whole
    // text, otherwise a leading part that reads is enough.
    std::optional<Date> parse(std::string_view text, bool whole = true) const;

    // One-off use of a pattern.
    static std::string format(Date date, std::string_view pattern, Options options);

    static double toMillis(Date date);
    static Date fromMillis(double millis);

private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

} // namespace os
