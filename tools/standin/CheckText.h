#pragma once

#include <string>
#include <string_view>

// Small text checks the service makes on what clients send.
namespace CheckText {

// The check value of an activation report field: md5(md5(value) + salt),
// each MD5 as 32 lower-case hexadecimal digits.
std::string saltedCheck(std::string_view value, std::string_view salt);
// The check value of a push registration value:
// md5(md5(uuid + join + value) + suffix).
std::string pushCheck(std::string_view uuid, std::string_view join, std::string_view suffix, std::string_view value);
// YES when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view bytes);
// YES when the text is made only of ASCII letters, digits and '_' and is not empty.
bool isPlainName(std::string_view text);
// Random lower-case hexadecimal text of the given length.
std::string randomHex(std::size_t length);

} // namespace CheckText
