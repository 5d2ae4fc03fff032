#pragma once

#include <optional>
#include <string>

// The local credential cipher: Triple DES, CBC, PKCS#7 padding; the stored
// form is Base64. The 24-byte key is the key text's UTF-8 bytes followed by
// zero bytes (so a 13-character text gives its 13 bytes, its terminating zero
// and zero filling); the vector is the first 8 bytes of the vector setting.
// Missing arguments and every failure give nullopt; an empty text gives "".
// Nothing here logs a text or a key.

std::optional<std::string> DesEncryptString(
    const std::optional<std::string>& plain, const std::optional<std::string>& key);
// Also nullopt for a wrong key, damaged text, bad padding or a result that
// is not UTF-8.
std::optional<std::string> DesDecryptString(
    const std::optional<std::string>& stored, const std::optional<std::string>& key);
// The same with the key of the "local-cipher-key" setting.
std::optional<std::string> SimpleDesEncryptString(const std::optional<std::string>& plain);
std::optional<std::string> SimpleDesDecryptString(const std::optional<std::string>& stored);
