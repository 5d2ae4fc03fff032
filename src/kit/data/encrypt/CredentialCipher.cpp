/*
 * Seals and opens single credential values with AES-256-GCM. encipher lays nonce, ciphertext and
 * tag in one buffer, encodes it and puts the mark in front; decipher cuts the buffer at the same
 * offsets and gives out the text only once the tag has matched. A value without the mark takes the
 * older cipher's path instead and comes back flagged as legacy.
 */
#include "CredentialCipher.h"

#include "DesEncrypt.h"
#include "InstallKey.h"
#include "kit/crypto/CryptoCalls.h"
#include "kit/data/encode/Base64.h"

#include <memory>

namespace {

// The colon is not in the Base64 alphabet, so a value stored by the older cipher cannot start with
// this mark.
constexpr std::string_view kMark = "qk1:";
// This is GCM's default nonce length, so the context needs no call to set it.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

struct ContextDeleter {
    // unique_ptr runs this only for a context that exists, and one is made only through a loaded
    // table.
    void operator()(EVP_CIPHER_CTX* context) const { CryptoCalls::load()->EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const unsigned char* bytes(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

namespace CredentialCipher {

std::optional<std::string> encipher(std::string_view plain, std::string_view name)
{
    if (plain.empty())
        return std::string();
    auto key = InstallKey::key();
    const CryptoCalls* crypto = CryptoCalls::load();
    // The size limit of 16 MiB keeps the length within the int that libcrypto takes.
    if (!key || !crypto || plain.size() > (1u << 24))
        return std::nullopt;
    // A password of 5 bytes takes 12 + 5 + 16 = 33 bytes here.
    std::string sealed(kNonceBytes + plain.size() + kTagBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    // The nonce is drawn straight into the head of the buffer and read from there as the vector.
    // GCM must not see the same nonce twice under one key.
    if (crypto->RAND_bytes(out, kNonceBytes) != 1)
        return std::nullopt;
    Context context(crypto->EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    // The order matters. The name goes in first with no output buffer, which makes it
    // authenticated but not stored; the text follows and overwrites written, so the tag's offset
    // counts ciphertext only. The tag exists only after the final call.
    if (!context || crypto->EVP_EncryptInit_ex(context.get(), crypto->EVP_aes_256_gcm(), nullptr, key->data(), out) != 1
        || crypto->EVP_EncryptUpdate(context.get(), nullptr, &written, bytes(name), static_cast<int>(name.size())) != 1
        || crypto->EVP_EncryptUpdate(
               context.get(), out + kNonceBytes, &written, bytes(plain), static_cast<int>(plain.size()))
            != 1
        || crypto->EVP_EncryptFinal_ex(context.get(), out + kNonceBytes + written, &last) != 1
        || crypto->EVP_CIPHER_CTX_ctrl(
               context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, out + kNonceBytes + written + last)
            != 1)
        return std::nullopt;
    auto encoded = stringByEncodingData(sealed);
    if (!encoded)
        return std::nullopt;
    return std::string(kMark) + *encoded;
}

Read decipher(std::string_view stored, std::string_view name)
{
    if (stored.empty())
        return { std::string(), false };
    // legacy is set even if the old value does not decrypt, so plain has to be checked as well.
    if (!stored.starts_with(kMark)) {
        // An older install's value, under the built-in key of the setting.
        return { SimpleDesDecryptString(std::string(stored)), true };
    }
    auto sealed = decodeString(stored.substr(kMark.size()));
    auto key = InstallKey::key();
    const CryptoCalls* crypto = CryptoCalls::load();
    // The minimum of 28 bytes keeps the subtraction below from wrapping.
    if (!sealed || !key || !crypto || sealed->size() < std::size_t(kNonceBytes + kTagBytes))
        return {};
    const std::size_t length = sealed->size() - kNonceBytes - kTagBytes;
    auto* in = reinterpret_cast<unsigned char*>(sealed->data());
    std::string plain(length, '\0');
    Context context(crypto->EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    // The tag must be set before the final call, which compares it. Until then plain holds
    // unverified bytes, and on a mismatch, such as another name, they are dropped.
    if (!context || crypto->EVP_DecryptInit_ex(context.get(), crypto->EVP_aes_256_gcm(), nullptr, key->data(), in) != 1
        || crypto->EVP_DecryptUpdate(context.get(), nullptr, &written, bytes(name), static_cast<int>(name.size())) != 1
        || crypto->EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &written,
               in + kNonceBytes, static_cast<int>(length))
            != 1
        || crypto->EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, in + kNonceBytes + length) != 1
        || crypto->EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + written, &last)
            != 1)
        return {};
    return { std::move(plain), false };
}

} // namespace CredentialCipher
