#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// XXTEA (Corrected Block TEA) over byte strings, as the reply container uses
// it: bytes packed little-endian into 32-bit words, a trailing word holding
// the plaintext length, and a 128-bit key taken from the first 16 key bytes
// (shorter keys are completed with zero bytes).

// The ciphertext: 4 * (ceil(L / 4) + 1) bytes for L plaintext bytes; empty
// for empty input or an empty key.
std::string xxtea_encrypt_bytes(std::string_view data, std::string_view key);
// The plaintext; nullopt when the length is not a positive multiple of 4, the
// key is empty, or the decrypted length word is out of range.
std::optional<std::string> xxtea_decrypt_bytes(std::string_view data, std::string_view key);

// The word-level cipher over `v` (at least two words) with a four-word key.
void xxtea_encrypt_core(std::vector<std::uint32_t>& v, const std::uint32_t key[4]);
void xxtea_decrypt_core(std::vector<std::uint32_t>& v, const std::uint32_t key[4]);

// Packs bytes into little-endian words, optionally appending the length word.
std::vector<std::uint32_t> bytes2uint(std::string_view data, bool includeLength);
// Unpacks words; with `includeLength` the last word is the byte count, which
// must lie within the three bytes below the data words' size.
std::optional<std::string> uint2bytes(const std::vector<std::uint32_t>& words, bool includeLength);

// The little-endian 32-bit header fields of the container.
void intToBytes(std::int32_t value, char out[4]);
std::int32_t intFromBytes(const char in[4]);
