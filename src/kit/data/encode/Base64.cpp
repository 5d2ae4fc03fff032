/*
 * Turns bytes into Base64 text and back. The named entry points fix the standard alphabet and
 * padding, then hand over to baseEncode and baseDecode, which work group by group: three bytes
 * against four characters of six bits. The decoder is stricter than the grouping needs, since it
 * refuses padding in the wrong place and stray low bits. An empty result of decoding is nullopt,
 * the same answer as for damaged text.
 */
#include "Base64.h"

#include <array>

std::optional<std::string> stringByEncodingData(std::string_view bytes)
{
    if (bytes.empty())
        return std::nullopt;
    return baseEncode(bytes, kBase64Alphabet, true);
}

std::optional<std::string> decodeString(std::string_view text)
{
    // Without this check baseDecode would silently skip the bytes 0xA0 and 0xFF, which decodeData
    // still lets through.
    for (unsigned char c : text)
        if (c >= 0x80)
            return std::nullopt;
    return decodeData(text);
}

std::optional<std::string> decodeData(std::string_view bytes)
{
    return baseDecode(bytes, kBase64Alphabet, true);
}

std::string baseEncode(std::string_view bytes, std::string_view alphabet, bool padding)
{
    std::string out;
    if (alphabet.size() < 64)
        return out;
    // Four characters for each group of three, a started one included: 4 bytes give (4 + 2) / 3 *
    // 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Goes through unsigned char because a plain char may be signed, and a byte from 0x80 up would
    // then fill the high bits of n with ones.
    auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" becomes 0x4D616E, which splits into 19, 22, 5 and 46, so "TWFu".
        unsigned n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out.push_back(alphabet[(n >> 18) & 63]);
        out.push_back(alphabet[(n >> 12) & 63]);
        out.push_back(alphabet[(n >> 6) & 63]);
        out.push_back(alphabet[n & 63]);
    }
    std::size_t rest = bytes.size() - i;
    // One byte left fills one character and two bits of the next: "M" gives 19 and 16, so "TQ==".
    if (rest == 1) {
        unsigned n = byte(i) << 16;
        out.push_back(alphabet[(n >> 18) & 63]);
        out.push_back(alphabet[(n >> 12) & 63]);
        if (padding)
            out.append("==");
    } else if (rest == 2) {
        // Sixteen bits spread over three characters, and the two low bits of the third stay zero,
        // as baseDecode demands of a padded group.
        unsigned n = byte(i) << 16 | byte(i + 1) << 8;
        out.push_back(alphabet[(n >> 18) & 63]);
        out.push_back(alphabet[(n >> 12) & 63]);
        out.push_back(alphabet[(n >> 6) & 63]);
        if (padding)
            out.push_back('=');
    }
    return out;
}

std::optional<std::string> baseDecode(std::string_view text, std::string_view alphabet, bool padding)
{
    if (alphabet.size() < 64)
        return std::nullopt;
    std::array<int, 256> table;
    // -1 marks a byte outside the alphabet, since 0 is a real value.
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[static_cast<std::size_t>(i)])] = i;
    auto skipped = [](unsigned char c) {
        return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ' || c == 0xA0 || c == 0xFF;
    };

    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned group[4];
    int count = 0; // characters in the current group
    int pads = 0; // "=" seen in the current group
    bool ended = false; // padding closed the data
    for (unsigned char c : text) {
        if (skipped(c))
            continue;
        if (ended)
            return std::nullopt;
        if (c == '=') {
            if (!padding)
                return std::nullopt;
            // A single character holds only six bits, less than a byte, so "=" cannot close it.
            if (pads == 0 && count < 2)
                return std::nullopt;
            ++pads;
            if (count + pads == 4) {
                // Two characters need two "=", three need one.
                if (count == 2) {
                    // Two characters carry 12 bits for one byte, so four are left over. "TQ=="
                    // passes (Q is 16, low bits zero), while "TR==" fails (R is 17).
                    if ((group[1] & 0x0f) != 0)
                        return std::nullopt;
                    out.push_back(static_cast<char>(group[0] << 2 | group[1] >> 4));
                } else {
                    if ((group[2] & 0x03) != 0)
                        return std::nullopt;
                    out.push_back(static_cast<char>(group[0] << 2 | group[1] >> 4));
                    out.push_back(static_cast<char>((group[1] & 0x0f) << 4 | group[2] >> 2));
                }
                ended = true;
            }
            continue;
        }
        // A character after "=" inside the same group, as in "TQ=Q".
        if (pads > 0)
            return std::nullopt;
        int v = table[c];
        if (v < 0)
            return std::nullopt;
        group[count++] = static_cast<unsigned>(v);
        if (count == 4) {
            out.push_back(static_cast<char>(group[0] << 2 | group[1] >> 4));
            out.push_back(static_cast<char>((group[1] & 0x0f) << 4 | group[2] >> 2));
            out.push_back(static_cast<char>((group[2] & 0x03) << 6 | group[3]));
            count = 0;
        }
    }
    // The group has begun its padding but not completed it, as in "TQ=".
    if (pads > 0 && !ended)
        return std::nullopt;
    // A short last group is accepted only in the form without padding: two characters give one
    // byte, three give two.
    if (!ended && count != 0) {
        if (padding)
            return std::nullopt;
        if (count == 1)
            return std::nullopt;
        out.push_back(static_cast<char>(group[0] << 2 | group[1] >> 4));
        if (count == 3)
            out.push_back(static_cast<char>((group[1] & 0x0f) << 4 | group[2] >> 2));
    }
    // Text of nothing but skipped bytes ends here.
    if (out.empty())
        return std::nullopt;
    return out;
}
