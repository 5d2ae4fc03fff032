/*
 * Enciphers byte strings by packing them into 32-bit words, mixing the words in place and
 * unpacking them again. Encryption appends the byte count as a last word before mixing; decryption
 * undoes the rounds in reverse order and uses that word to cut the padding off. The byte and word
 * helpers fix little-endian order, so results do not depend on the machine.
 */
#include "xxtea.h"

#include <cstring>

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

// `y` is the word after the one being changed and `z` the word before it, wrapping at the ends.
// The key word varies with position and round: p = 5 and e = 2 pick k[1 ^ 2], which is k[3].
// Unsigned overflow is intended.
inline std::uint32_t mx(
    std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p, std::uint32_t e, const std::uint32_t k[4])
{
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void keyWords(std::string_view key, std::uint32_t out[4])
{
    char padded[16] = {};
    std::memcpy(padded, key.data(), key.size() < 16 ? key.size() : 16);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint32_t>(intFromBytes(padded + 4 * i));
}

} // namespace

void intToBytes(std::int32_t value, char out[4])
{
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::int32_t intFromBytes(const char in[4])
{
    std::uint32_t v = 0;
    // Going through unsigned char keeps a byte such as 0xFF from sign-extending over the higher
    // bytes.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

void xxtea_encrypt_core(std::vector<std::uint32_t>& v, const std::uint32_t key[4])
{
    std::size_t n = v.size();
    if (n < 2)
        return;
    // Short inputs get more rounds: 2 words take 6 + 26 = 32, and 53 or more take 6.
    std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
    std::uint32_t sum = 0, z = v[n - 1], y;
    while (rounds-- > 0) {
        sum += kDelta;
        std::uint32_t e = (sum >> 2) & 3;
        std::size_t p;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, key);
        }
        y = v[0];
        // `p` has left the loop as n - 1, the index this last step needs; its following word is
        // the already changed v[0].
        z = v[n - 1] += mx(sum, y, z, p, e, key);
    }
}

void xxtea_decrypt_core(std::vector<std::uint32_t>& v, const std::uint32_t key[4])
{
    std::size_t n = v.size();
    if (n < 2)
        return;
    std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
    // Starts from the sum encryption ended on, modulo 2^32, and counts down to zero, which takes
    // exactly `rounds` steps.
    std::uint32_t sum = rounds * kDelta, y = v[0], z;
    while (sum != 0) {
        std::uint32_t e = (sum >> 2) & 3;
        std::size_t p;
        for (p = n - 1; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, key);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, key);
        sum -= kDelta;
    }
}

std::vector<std::uint32_t> bytes2uint(std::string_view data, bool includeLength)
{
    std::size_t words = (data.size() + 3) / 4;
    std::vector<std::uint32_t> out(words + (includeLength ? 1 : 0), 0);
    // Byte 5 goes to word 1, shifted by 8 bits; unfilled bytes of the last word stay zero.
    for (std::size_t i = 0; i < data.size(); ++i)
        out[i >> 2] |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << ((i & 3) << 3);
    if (includeLength)
        out[words] = static_cast<std::uint32_t>(data.size());
    return out;
}

std::optional<std::string> uint2bytes(const std::vector<std::uint32_t>& words, bool includeLength)
{
    std::size_t n = words.size() * 4;
    if (includeLength) {
        if (words.empty())
            return std::nullopt;
        std::size_t m = words.back();
        n -= 4;
        // With two data words n is 8, so only lengths 5 to 8 pass. A wrong key usually fails here,
        // its length word being scrambled.
        if (m + 3 < n || m > n)
            return std::nullopt;
        n = m;
    }
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>((words[i >> 2] >> ((i & 3) << 3)) & 0xFF);
    return out;
}

std::string xxtea_encrypt_bytes(std::string_view data, std::string_view key)
{
    if (data.empty() || key.empty())
        return {};
    std::uint32_t k[4];
    keyWords(key, k);
    auto v = bytes2uint(data, true);
    xxtea_encrypt_core(v, k);
    // Five bytes become two data words and a length word, so 12 bytes come out. Without a length
    // to check, unpacking cannot fail and the dereference holds.
    return *uint2bytes(v, false);
}

std::optional<std::string> xxtea_decrypt_bytes(std::string_view data, std::string_view key)
{
    if (data.empty() || data.size() % 4 != 0 || key.empty())
        return std::nullopt;
    std::uint32_t k[4];
    keyWords(key, k);
    auto v = bytes2uint(data, false);
    xxtea_decrypt_core(v, k);
    return uint2bytes(v, true);
}
