/*
 * Computes salted MD5 check values, tests the form of incoming text and makes random hexadecimal
 * text. The functions keep no state between calls; the push check only joins its parts and hands
 * them to the salted check.
 */
#include "CheckText.h"

#include "kit/category/NSString+Misc.h"

#include <cstdint>
#include <random>

namespace CheckText {

std::string saltedCheck(std::string_view value, std::string_view salt)
{
    // The salt is appended to the hexadecimal text of the first digest, not to its raw bytes. A
    // digest that could not be made counts as empty text.
    std::string inner = NSStringMisc::md5(value).value_or("");
    return NSStringMisc::md5(inner + std::string(salt)).value_or("");
}

std::string pushCheck(std::string_view uuid, std::string_view join, std::string_view suffix, std::string_view value)
{
    std::string first(uuid);
    first.append(join);
    first.append(value);
    // The suffix takes the place of the salt, so it enters only the second round.
    return saltedCheck(first, suffix);
}

bool isUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t point = 0;
        // Lead bytes 0xc0 and 0xc1 are left out because they could only encode values below 0x80,
        // which must take one byte.
        if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
            point = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            point = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            point = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + extra >= bytes.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            // Each continuation byte adds six bits: e4 bd a0 gives 0x4, then 0x13d, then 0x4f60.
            point = (point << 6) | (next & 0x3f);
        }
        // The finished value shows what the lead byte cannot: overlong three- and four-byte forms,
        // values above 0x10ffff and surrogates.
        if ((extra == 2 && point < 0x800) || (extra == 3 && (point < 0x10000 || point > 0x10ffff))
            || (point >= 0xd800 && point <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

bool isPlainName(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        // Explicit ranges keep the test independent of the locale and refuse every non-ASCII byte.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

std::string randomHex(std::size_t length)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::string text;
    text.reserve(length);
    while (text.size() < length) {
        auto bits = device();
        // One draw serves up to eight digits, four bits each from the low end; a length of 10
        // takes two draws and uses two digits of the second.
        for (int i = 0; i < 8 && text.size() < length; ++i, bits >>= 4)
            text.push_back(kDigits[bits & 0x0f]);
    }
    return text;
}

} // namespace CheckText
