#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Base64 with the standard alphabet ("+", "/") and "=" padding. Bytes are
// held in std::string.

// The padded Base64 text; nullopt for no bytes.
std::optional<std::string> stringByEncodingData(std::string_view bytes);
// The decoded bytes; nullopt when the text is not pure ASCII or not valid
// Base64 (see baseDecode).
std::optional<std::string> decodeString(std::string_view text);
// The decoded bytes of Base64 text given as bytes, or nullopt.
std::optional<std::string> decodeData(std::string_view bytes);

// The workers. `alphabet` has 64 characters.
std::string baseEncode(std::string_view bytes, std::string_view alphabet, bool padding);
// White space (tab, line feed, vertical tab, form feed, carriage return,
// space) and the bytes 0xA0 and 0xFF are skipped; any other byte outside the
// alphabet fails. "=" stands only after two or three characters of a group
// (two "=" after two); only skipped bytes may follow the padding; a group
// cut short without padding fails; unused low bits of a padded group must
// be zero; an empty result fails.
std::optional<std::string> baseDecode(std::string_view text, std::string_view alphabet, bool padding);

inline constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
