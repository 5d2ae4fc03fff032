#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Checks and comparisons of texts. Characters are counted in UTF-16 units;
// a wide character is one from U+0391 to U+FFE5 (Chinese and full-width).
namespace NSStringCheck {

// YES when the text holds a character other than "0".
bool isGeneralLegalDictCode(std::string_view text);
// (characters + wide characters) / 2, rounded up: a wide character counts 1,
// any other one half.
std::size_t cnWordsLength(std::string_view text);
// The text when it has fewer characters than the limit; otherwise its
// longest prefix weighing at most twice the limit (wide 2, other 1). A
// character is never cut in half.
std::string stringByLimitCNLength(std::string_view text, std::size_t limit);
// Equal after lower-casing; NO for a missing argument.
bool equalsIgnoreCase(std::string_view text, const std::optional<std::string>& other);
// NO for a missing or empty argument.
bool contains(std::string_view text, const std::optional<std::string>& part);

bool isWideCharacter(char32_t c);

} // namespace NSStringCheck
