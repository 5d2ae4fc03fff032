/*
 * Collects text helpers that mostly work on raw UTF-8 bytes: trimming, digests, percent escapes,
 * suffix and method-name handling, and measuring. Both digest functions share one raw MD5 step,
 * and the measuring calls all end in a single function that picks the font and the wrapping width.
 * Functions that can fail return nullopt or an empty text, so callers have to tell that apart from
 * a real result.
 */
#include "NSString+Misc.h"

#include "NSData+Hex.h"
#include "kit/crypto/CryptoCalls.h"
#include "platform/os/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstring>

namespace NSStringMisc {

namespace {

bool isWhite(unsigned char c)
{
    // Only ASCII values are listed, so a byte inside a multi-byte character, which is 0x80 or
    // above, cannot match.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::optional<std::string> rawMd5(std::string_view text)
{
    // The cut comes before the empty test, so a text that starts with a zero byte also yields
    // nullopt.
    auto zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    if (text.empty())
        return std::nullopt;
    const CryptoCalls* crypto = CryptoCalls::load();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The digest call reports success with 1. An unavailable crypto library is tested first, so it
    // gives nullopt instead of a null dereference.
    if (!crypto || crypto->EVP_Digest(text.data(), text.size(), digest, &length, crypto->EVP_md5(), nullptr) != 1)
        return std::nullopt;
    // The length is passed explicitly because a raw digest may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// Unicode white space and line breaks that trimming removes besides ASCII.
std::size_t unicodeSpaceAt(std::string_view text, std::size_t at, bool backwards)
{
    // These are the UTF-8 sequences of the spaces, two or three bytes long, so they are compared
    // as byte strings.
    static const char* const spaces[] = { "\xC2\xA0", "\xC2\x85", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
        "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
        "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80" };
    for (const char* s : spaces) {
        std::size_t n = std::strlen(s);
        // Backwards, `at` is the end of the candidate, and at >= n keeps the subtraction from
        // wrapping below zero. The returned byte count tells trim how far to move.
        if (backwards ? (at >= n && text.substr(at - n, n) == s) : text.substr(at, n) == s)
            return n;
    }
    return 0;
}

} // namespace

std::string trim(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        if (isWhite(static_cast<unsigned char>(text[begin]))) {
            ++begin;
        } else if (auto n = unicodeSpaceAt(text, begin, false)) {
            begin += n;
        } else {
            break;
        }
    }
    std::size_t end = text.size();
    // Stopping at begin leaves an all-white text with an empty range, so the result is "".
    while (end > begin) {
        if (isWhite(static_cast<unsigned char>(text[end - 1]))) {
            --end;
        } else if (auto n = unicodeSpaceAt(text, end, true)) {
            end -= n;
        } else {
            break;
        }
    }
    return std::string(text.substr(begin, end - begin));
}

std::optional<std::string> md5(std::string_view text)
{
    auto raw = rawMd5(text);
    if (!raw)
        return std::nullopt;
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(raw->size() * 2);
    for (unsigned char c : *raw) {
        // The high four bits come first: byte 0x3A gives "3" and then "a".
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
    }
    return out;
}

std::optional<std::string> md5Data(std::string_view text)
{
    return rawMd5(text);
}

std::string urlEncoding(std::string_view text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    // Reading bytes as unsigned keeps the shift below within 0 to 15, so it is a valid index into
    // hex even for bytes above 0x7F. A space comes out as "%20", and "中" as "%E4%B8%AD".
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' || c == '(' || c == ')';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::optional<std::string> urlDecoding(std::string_view text)
{
    auto value = NSDataHex::hexDigitValue;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the percent sign; otherwise the sign is copied as
        // it is, so "100%" survives. A "+" also stays a plus and does not become a space.
        if (text[i] == '%' && i + 2 < text.size() && value(text[i + 1]) >= 0 && value(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(value(text[i + 1]) * 16 + value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    // Validity is checked on the whole result, because one character may span several escapes:
    // "%E4%B8%AD" decodes to "中", but "%E4" alone gives nullopt.
    if (!os::isValidUtf8(out))
        return std::nullopt;
    return out;
}

std::string stripDoubleSuffixZeros(std::string_view text)
{
    // Zeros go in pairs, so an odd one stays: "00000" ends as "0", while "0000" ends empty.
    while (text.size() >= 2 && text.substr(text.size() - 2) == "00")
        text.remove_suffix(2);
    return std::string(text);
}

std::string methodNameFromCString(const char* text)
{
    if (!text)
        return {};
    std::string_view s(text);
    if (s.find('[') == std::string_view::npos)
        return std::string(s);
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(
        icu::UnicodeString::fromUTF8("^[\\-\\+]\\s*\\[\\w+\\s+ ([^\\]]+)\\s*\\]\\s*$"), 0, status);
    if (U_FAILURE(status))
        return {};
    auto input = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<std::int32_t>(s.size())));
    matcher.reset(input);
    if (!matcher.find(status) || U_FAILURE(status))
        return {};
    std::string name;
    matcher.group(1, status).toUTF8String(name);
    return U_FAILURE(status) ? std::string() : name;
}

std::optional<std::string> toURL(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    return std::string(text);
}

ui::Size sizeWithFontSize(std::string_view text, double fontSize, double maxWidth)
{
    return sizeWithFontSizeMinimumFontSize(text, fontSize, 0, false, maxWidth);
}

ui::Size sizeWithFontSizeBold(std::string_view text, double fontSize, bool bold, double maxWidth)
{
    return sizeWithFontSizeMinimumFontSize(text, fontSize, 0, bold, maxWidth);
}

ui::Size sizeWithFontSizeMinimumFontSize(
    std::string_view text, double fontSize, double minimumFontSize, bool bold, double maxWidth)
{
    if (text.empty())
        return {};
    // Written as a negated comparison so that NaN, which fails every comparison, also gets the
    // standard size.
    if (!(fontSize > 0))
        fontSize = kStandardFontSize;
    ui::Font font = bold ? ui::Font::boldSystemFont(fontSize) : ui::Font::systemFont(fontSize);
    std::string t(text);
    // Below one point of width the text is one unbounded line.
    if (maxWidth < 1)
        return ui::TextMetrics::boundingSize(t, font, 0);
    return ui::TextMetrics::boundingSize(t, font, maxWidth);
}

} // namespace NSStringMisc
