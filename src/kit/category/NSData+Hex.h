#pragma once

#include <optional>
#include <string>
#include <string_view>

// Hexadecimal text forms of bytes (held in std::string).
namespace NSDataHex {

// Two lower-case hex digits per byte; "" for no bytes.
std::string toHex(std::string_view bytes);
// nullopt for an empty text, an odd length or a pair that is not hexadecimal.
std::optional<std::string> fromHex(std::string_view text);
// The value of one hexadecimal digit (either case); -1 for another character.
int hexDigitValue(char c);

} // namespace NSDataHex
