#pragma once

#include "platform/ui/Color.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The decimal text of a number ("%d").
std::string NSStringFromInt(int value);

// Conversions between texts and dates, colours and bytes. Dates are read and
// written with ICU's patterns in the local time zone; "now" is the wall
// clock of the current environment.
namespace NSStringConversion {

using Date = std::chrono::system_clock::time_point;

// "yyyy-MM-dd HH:mm:ss zzz".
std::string stringFromDate(Date date);
std::string stringFromCurrentDate();
// The current local time as "%04d-%02d-%02d %02d:%02d:%02d".
std::string currentDateByFormat();
// The current moment in the given pattern; an empty pattern gives currentDateByFormat().
std::string currentDateByFormat(std::string_view pattern);
// A text of at most 10 characters is read as "yyyy-MM-dd" first; then
// "yyyy-MM-dd HH:mm:ss zzz", then "MM月dd日" (in 1970); nullopt when none fits.
std::optional<Date> toDate(std::string_view text);

// The colour a text denotes: a contained colour name ("darkgray" and
// "lightgray" before "gray"), else "#"/"0x" and 3, 4, 6 or 8 hex digits
// (RGB, ARGB, RRGGBB, AARRGGBB; one digit is doubled). Black, or the given
// default, when it cannot be read.
ui::Color toColor(std::string_view text);
ui::Color toColorWithDefaultColor(std::string_view text, const ui::Color& defaultColor);
// "#rrggbb", plus two digits of the transparency (255 - alpha) when not opaque.
std::optional<std::string> fromColor(const std::optional<ui::Color>& color);
std::string toUtf8Data(std::string_view text);

} // namespace NSStringConversion
