#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace os {

// Texts are UTF-8. The phone counted and cut texts in UTF-16 units; these
// helpers do the same, and never split a character while cutting.

bool isValidUtf8(std::string_view text);
// Invalid sequences become U+FFFD.
std::string sanitizeUtf8(std::string_view text);

// Bytes written in a legacy character set (an ICU converter name such as
// "GB2312", "GBK", "GB18030", "Big5" or "Shift_JIS") as UTF-8; nothing when
// the set is unknown or the bytes are not a valid text in it.
std::optional<std::string> decodeCharset(std::string_view bytes, std::string_view charset);

std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);

// Length in UTF-16 units (a character outside the BMP counts 2).
std::size_t utf16Length(std::string_view text);
// The text of UTF-16 units [start, start + length), clamped to the text; a
// surrogate pair cut in half is dropped rather than split.
std::string utf16Substring(std::string_view text, std::size_t start, std::size_t length = std::u16string::npos);
// The UTF-8 byte offset of UTF-16 unit `index` (clamped to the text).
std::size_t utf8OffsetOfUtf16(std::string_view text, std::size_t index);

// User-perceived characters (grapheme clusters), for limits shown to people.
std::size_t graphemeCount(std::string_view text);
// At most `count` grapheme clusters from the start.
std::string graphemePrefix(std::string_view text, std::size_t count);
// Where the grapheme clusters start, in UTF-16 units, with 0 first and the
// length last: the places a caret may stand.
std::vector<std::size_t> graphemeBoundaries(std::string_view text);
// The word at UTF-16 position `position` by ICU's word breaks (a run of
// Chinese splits into its words, as a browser's double click finds them),
// as [start, end) in UTF-16 units: the word that holds the character after
// the position, or the one before it at the end of the text or of a word
// (a double click just right of a word's last letter takes that word).
std::pair<std::size_t, std::size_t> wordRangeAt(std::string_view text, std::size_t position);

} // namespace os
