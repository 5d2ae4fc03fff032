#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Light clean-up of server HTML and readable sizes.
namespace NSStringFormatting {

// "&nbsp;" to a space, "\r\n" and the line-break tags to "\n", bold tags to a space.
std::string html2text(std::string_view text);
// One line: entities, line breaks and line-break tags to spaces, double
// spaces folded, "&amp;" to "&". Other tags stay.
std::string striptags(std::string_view text);
// Four spaces before the text and after every line break.
std::string textindent(std::string_view text);
// "0 byte", "%lld bytes", then KB, MB, GB with two decimals, cut rather than rounded.
std::string fromFileSize(std::int64_t bytes);

std::string replaceAll(std::string text, std::string_view from, std::string_view to);

} // namespace NSStringFormatting
