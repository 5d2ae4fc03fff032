/*
 * Checks, repairs, converts and cuts UTF-8 text, leaving legacy character sets and the finding of
 * character and word breaks to ICU. The hand-written loops share decode, so they agree on
 * malformed input: the converting and counting ones treat each bad byte as one U+FFFD, which is
 * one UTF-16 unit. The functions built on a break iterator first make a UnicodeString, whose
 * indexes are UTF-16 units, so the positions they return are in those units and not in bytes.
 */
#include "Text.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

namespace os {

namespace {

// Decodes one code point at `i`; returns false (and advances one byte) on a bad sequence.
bool decode(std::string_view s, std::size_t& i, char32_t& cp)
{
    // The cast matters: a plain char may be signed, and bytes from 0x80 up would then turn
    // negative and fail the comparisons below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t need;
    char32_t min;
    if (c < 0x80) {
        cp = c;
        ++i;
        return true;
    } else if ((c & 0xE0) == 0xC0) {
        // The lead byte gives the number of bytes to follow, the top bits of the code point, and
        // the smallest value that needs this length.
        need = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        need = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        need = 3, cp = c & 0x07, min = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up. One byte is skipped here, as
        // in the other failures, so a caller's loop moves on and can pick up a good character
        // right after.
        ++i;
        return false;
    }
    if (i + need >= s.size()) {
        ++i;
        return false;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below the minimum of 0x80), values past the end
    // of Unicode, and surrogates, which UTF-8 may not hold.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += need + 1;
    return true;
}

// Expects a valid code point: there is no check here, so callers replace bad input and lone
// surrogates with U+FFFD first.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::optional<std::string> decodeCharset(std::string_view bytes, std::string_view charset)
{
    UErrorCode status = U_ZERO_ERROR;
    // The converter is closed on every return path by the deleter. The name is copied because ICU
    // wants a terminated string and a view need not be one.
    std::unique_ptr<UConverter, void (*)(UConverter*)> converter(
        ucnv_open(std::string(charset).c_str(), &status), ucnv_close);
    if (U_FAILURE(status) || !converter)
        return std::nullopt;
    // An unmapped or malformed byte fails the whole text instead of becoming
    // a substitute character, so a caller can try another reading.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    icu::UnicodeString unicode;
    // Room for one UTF-16 unit per byte plus a terminator. The cap keeps the size within the
    // 32-bit lengths ICU takes, and text that reaches it is refused. A conversion needing more
    // room ends in a failure status, not in cut text.
    const std::int32_t capacity = std::int32_t(std::min<std::size_t>(bytes.size() + 1, 0x7FFFFFF0));
    if (bytes.size() >= std::size_t(capacity))
        return std::nullopt;
    UChar* buffer = unicode.getBuffer(capacity);
    if (!buffer)
        return std::nullopt;
    const std::int32_t length
        = ucnv_toUChars(converter.get(), buffer, capacity, bytes.data(), std::int32_t(bytes.size()), &status);
    // getBuffer locks the string until releaseBuffer, so this has to run on failure too, before
    // the status is tested.
    unicode.releaseBuffer(U_SUCCESS(status) ? length : 0);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    char32_t cp;
    while (i < text.size())
        if (!decode(text, i, cp))
            return false;
    return true;
}

// A sequence cut short gives one U+FFFD per byte: E4 BD at the end of the text becomes two. The
// result can thus be longer than the input, and the reserve is only a first guess.
std::string sanitizeUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    char32_t cp;
    while (i < text.size()) {
        if (decode(text, i, cp))
            appendUtf8(out, cp);
        else
            appendUtf8(out, 0xFFFD);
    }
    return out;
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    char32_t cp;
    while (i < text.size()) {
        if (!decode(text, i, cp))
            cp = 0xFFFD;
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves: U+1F600 leaves
            // 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view text)
{
    std::string out;
    // Three bytes per unit is the upper bound, as a surrogate pair takes four bytes for its two
    // units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high surrogate directly followed by a low one forms a pair; a surrogate standing
        // alone falls to the next branch and becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::size_t utf16Length(std::string_view text)
{
    std::size_t n = 0, i = 0;
    char32_t cp;
    while (i < text.size()) {
        if (decode(text, i, cp) && cp >= 0x10000)
            n += 2;
        else
            n += 1;
    }
    return n;
}

namespace {

// The byte offset of UTF-16 unit `index`; an index inside a surrogate pair
// rounds down to the pair's start or up past its end.
std::size_t byteOffset(std::string_view text, std::size_t index, bool roundUp)
{
    std::size_t units = 0, i = 0;
    char32_t cp;
    while (i < text.size() && units < index) {
        std::size_t before = i;
        bool ok = decode(text, i, cp);
        std::size_t w = ok && cp >= 0x10000 ? 2 : 1;
        // The index falls between the two units of a pair. In "a😀b", index 2 gives byte 1 rounded
        // down and byte 5 rounded up.
        if (units + w > index)
            return roundUp ? i : before;
        units += w;
    }
    return i;
}

} // namespace

std::size_t utf8OffsetOfUtf16(std::string_view text, std::size_t index)
{
    return byteOffset(text, index, false);
}

std::string utf16Substring(std::string_view text, std::size_t start, std::size_t length)
{
    // The start rounds up and the end down, so a half pair at either edge is left out: in "a😀b",
    // units 2 to 4 give "b" and units 0 to 2 give "a".
    std::size_t from = byteOffset(text, start, true);
    // The second test catches a sum that wraps around; both cases mean up to the end of the text.
    if (length == std::u16string::npos || start + length < start)
        return std::string(text.substr(from));
    std::size_t to = byteOffset(text, start + length, false);
    // Opposite rounding can put the end before the start, as with an empty range inside a pair,
    // and the subtraction below would then wrap.
    if (to <= from)
        return "";
    return std::string(text.substr(from, to - from));
}

std::size_t graphemeCount(std::string_view text)
{
    icu::UnicodeString u
        = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Without break rules, code points are the nearest count, though a letter with a combining
    // accent then counts as two.
    if (U_FAILURE(status))
        return static_cast<std::size_t>(u.countChar32());
    // The iterator refers to u rather than owning the text, so u must stay alive and unchanged
    // while it is used.
    it->setText(u);
    std::size_t n = 0;
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
        ++n;
    return n;
}

std::string graphemePrefix(std::string_view text, std::size_t count)
{
    icu::UnicodeString u
        = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return std::string(text);
    it->setText(u);
    int32_t end = 0;
    for (std::size_t n = 0; n < count; ++n) {
        int32_t p = it->next();
        if (p == icu::BreakIterator::DONE)
            break;
        // Holds the last boundary reached, so a count beyond the text keeps all of it and a count
        // of 0 gives an empty string.
        end = p;
    }
    std::string out;
    u.tempSubString(0, end).toUTF8String(out);
    return out;
}

std::pair<std::size_t, std::size_t> wordRangeAt(std::string_view text, std::size_t position)
{
    icu::UnicodeString u
        = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    const int32_t length = u.length();
    if (length == 0)
        return { 0, 0 };
    int32_t at = int32_t(std::min<std::size_t>(position, std::size_t(length)));
    const auto space = [&](int32_t i) { return u_isUWhiteSpace(u.char32At(i)); };
    // Steps back one code point at the end of the text or on the first blank after a word: in
    // "hello world", position 5 moves to 4 and selects [0, 5), and position 11 moves to 10 and
    // selects [6, 11).
    if (at == length || (at > 0 && space(at) && !space(at - 1)))
        at = u.moveIndex32(at, -1);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return { std::size_t(at), std::size_t(u.moveIndex32(at, 1)) };
    it->setText(u);
    // The first break after the position is the word's end, and one step back from there is its
    // start. The order matters, since previous() works from where following() left the iterator.
    int32_t end = it->following(at);
    if (end == icu::BreakIterator::DONE)
        end = length;
    int32_t start = it->previous();
    if (start == icu::BreakIterator::DONE || start > at)
        start = 0;
    return { std::size_t(start), std::size_t(end) };
}

std::vector<std::size_t> graphemeBoundaries(std::string_view text)
{
    icu::UnicodeString u
        = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::vector<std::size_t> out { 0 };
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        // Falls back to code point starts. 0 is already in the list, and empty text leaves it as
        // the single entry.
        for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
            if (i > 0)
                out.push_back(std::size_t(i));
        if (u.length() > 0)
            out.push_back(std::size_t(u.length()));
        return out;
    }
    it->setText(u);
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
        out.push_back(std::size_t(p));
    return out;
}

} // namespace os
