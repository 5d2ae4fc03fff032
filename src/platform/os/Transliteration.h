#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace os {

// The phone's text transforms for sorting names by their sound: Chinese
// characters become their Mandarin pinyin in Latin letters ("王思雨" gives
// "wang si yu"), and every accent is then taken off (Latin letters keep
// their case). Answers nothing when the platform cannot transform the text,
// so callers keep their own text. Main thread only.
std::optional<std::string> mandarinToLatin(std::string_view text);

} // namespace os
