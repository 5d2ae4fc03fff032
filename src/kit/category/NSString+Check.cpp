/*
 * Measures, cuts and compares UTF-8 texts by character instead of by byte. The two length
 * functions share one walker, which decodes a code point at a time and stops when its visitor
 * returns false. Lengths are summed in UTF-16 units, while a cut uses the byte offsets the walker
 * reports.
 */
#include "NSString+Check.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace NSStringCheck {

namespace {

// Calls `visit(codePoint, utf8Offset, utf8Length)` for each character;
// an invalid byte stands for U+FFFD.
template <class Visit> void forEachCharacter(std::string_view text, Visit&& visit)
{
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        std::int32_t start = i;
        UChar32 c;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i, length, c);
        if (c < 0)
            c = 0xFFFD;
        if (!visit(static_cast<char32_t>(c), static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)))
            return;
    }
}

std::size_t units(char32_t c)
{
    // A code point above U+FFFF takes a surrogate pair. It lies outside the wide range, yet its
    // two units weigh as much as a wide character.
    return c > 0xFFFF ? 2 : 1;
}

} // namespace

bool isWideCharacter(char32_t c)
{
    return c >= 0x0391 && c <= 0xFFE5;
}

bool isGeneralLegalDictCode(std::string_view text)
{
    return text.find_first_not_of('0') != std::string_view::npos;
}

std::size_t cnWordsLength(std::string_view text)
{
    std::size_t count = 0;
    std::size_t wide = 0;
    forEachCharacter(text, [&](char32_t c, std::size_t, std::size_t) {
        count += units(c);
        wide += isWideCharacter(c);
        return true;
    });
    // For "中a" count is 2 and wide is 1: (2 + 1 + 1) / 2 = 2, the added 1 rounding the half up.
    return (count + wide + 1) / 2;
}

std::string stringByLimitCNLength(std::string_view text, std::size_t limit)
{
    std::size_t count = 0;
    forEachCharacter(text, [&](char32_t c, std::size_t, std::size_t) {
        count += units(c);
        return true;
    });
    if (count < limit)
        return std::string(text);
    std::size_t budget = limit * 2;
    std::size_t weight = 0;
    std::size_t end = 0;
    forEachCharacter(text, [&](char32_t c, std::size_t offset, std::size_t length) {
        std::size_t w = isWideCharacter(c) ? 2 : units(c);
        // With limit 2 the budget is 4: "中文a" weighs 2 + 2 + 1, so the walk stops before "a" and
        // end stays at byte 6.
        if (weight + w > budget)
            return false;
        weight += w;
        end = offset + length;
        return true;
    });
    return std::string(text.substr(0, end));
}

bool equalsIgnoreCase(std::string_view text, const std::optional<std::string>& other)
{
    if (!other)
        return false;
    auto a = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    auto b = icu::UnicodeString::fromUTF8(*other);
    return a.toLower() == b.toLower();
}

bool contains(std::string_view text, const std::optional<std::string>& part)
{
    // An empty part needs its own test, since find would report it at position 0.
    return part && !part->empty() && text.find(*part) != std::string_view::npos;
}

} // namespace NSStringCheck
