#pragma once

#include "platform/ui/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

// Small text operations used everywhere: trimming, MD5, URL escaping.
namespace NSStringMisc {

// Without leading and trailing white space and line breaks.
std::string trim(std::string_view text);
// MD5 of the UTF-8 bytes up to the first zero byte, 32 lower-case hex
// digits; nullopt for an empty text.
std::optional<std::string> md5(std::string_view text);
// The same digest as 16 raw bytes; nullopt for an empty text.
std::optional<std::string> md5Data(std::string_view text);
// Percent-escapes (upper-case hex) every UTF-8 byte except ASCII letters,
// digits and - _ . ! ~ * ' ( ).
std::string urlEncoding(std::string_view text);
// Replaces percent escapes; nullopt when the result is not UTF-8.
std::optional<std::string> urlDecoding(std::string_view text);
// Removes "00" from the end while the text ends with it ("1.500" gives
// "1.5", "1000" gives "10").
std::string stripDoubleSuffixZeros(std::string_view text);
// "" for a null text; the text when it holds no "["; else the selector of
// an Objective-C style method name ("-[Class selector]"), or "".
std::string methodNameFromCString(const char* text);
// The text as an address; nullopt for an empty text.
std::optional<std::string> toURL(std::string_view text);

// The size the text takes in the system font (bold when asked), wrapped at
// `maxWidth`, or on one unbounded line when `maxWidth` is below 1. An empty
// text measures (0, 0); a font size of 0 or less uses the standard size.
// The minimum font size is accepted and not used (callers pass 0).
ui::Size sizeWithFontSize(std::string_view text, double fontSize, double maxWidth);
ui::Size sizeWithFontSizeBold(std::string_view text, double fontSize, bool bold, double maxWidth);
ui::Size sizeWithFontSizeMinimumFontSize(
    std::string_view text, double fontSize, double minimumFontSize, bool bold, double maxWidth);

inline constexpr double kStandardFontSize = 17.0;

} // namespace NSStringMisc
