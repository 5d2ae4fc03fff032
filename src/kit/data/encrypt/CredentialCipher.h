#pragma once

#include <optional>
#include <string>
#include <string_view>

// Credentials at rest (password, token, phone, user id): AES-256-GCM under
// the install's key (InstallKey), a fresh nonce for each value, the value's
// name bound in, so a value moved to another name or another install does
// not read. The stored form is "qk1:" and Base64. Values without that mark
// were written by an older install with the local credential cipher
// (DesEncrypt) and are read with its key, for the caller to store again.
namespace CredentialCipher {

// The stored form of `plain` under `name`; "" for ""; none without a key.
std::optional<std::string> encipher(std::string_view plain, std::string_view name);

struct Read {
    // None when the value does not read (another install's, damaged, no key).
    std::optional<std::string> plain;
    // Written by an older install: to be stored again in the new form.
    bool legacy = false;
};
Read decipher(std::string_view stored, std::string_view name);

} // namespace CredentialCipher
