/*
 * Enciphers short texts with Triple DES in CBC mode and stores them as Base64. Both directions
 * share one worker, which takes the vector from the settings and the key from its caller.
 * Decrypting undoes the steps in reverse and checks after each one, so damaged text can fail at
 * the Base64, the block length, the padding or the UTF-8 test.
 */
#include "DesEncrypt.h"

#include "kit/constant/AppSettings.h"
#include "kit/crypto/CryptoCalls.h"
#include "kit/data/encode/Base64.h"
#include "platform/os/Text.h"

#include <array>
#include <memory>

namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { CryptoCalls::load()->EVP_CIPHER_CTX_free(context); }
};

std::optional<std::string> run(std::string_view input, const std::string& keyText, bool encrypt)
{
    std::array<unsigned char, 24> key {};
    // Key text past 24 bytes is ignored, and a shorter one leaves the zero bytes in place.
    for (std::size_t i = 0; i < key.size() && i < keyText.size(); ++i)
        key[i] = static_cast<unsigned char>(keyText[i]);
    std::array<unsigned char, 8> vector {};
    const std::string& vectorText = AppSettings::current().localCipherVector;
    for (std::size_t i = 0; i < vector.size() && i < vectorText.size(); ++i)
        vector[i] = static_cast<unsigned char>(vectorText[i]);

    const CryptoCalls* crypto = CryptoCalls::load();
    // The limit keeps the length, with the extra block added below, within an int.
    if (!crypto || input.size() > (1u << 30))
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(crypto->EVP_CIPHER_CTX_new());
    if (!context)
        return std::nullopt;
    if (crypto->EVP_CipherInit_ex(
            context.get(), crypto->EVP_des_ede3_cbc(), nullptr, key.data(), vector.data(), encrypt ? 1 : 0)
        != 1)
        return std::nullopt;
    // Padding adds 1 to 8 bytes, so room for one more block is enough: 5 bytes become 8, and 8
    // become 16.
    std::string out(input.size() + 8, '\0');
    int written = 0;
    int last = 0;
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    if (crypto->EVP_CipherUpdate(context.get(), buffer, &written, reinterpret_cast<const unsigned char*>(input.data()),
            static_cast<int>(input.size()))
        != 1)
        return std::nullopt;
    // When decrypting, this call checks and removes the padding, which is where a wrong key
    // usually shows.
    if (crypto->EVP_CipherFinal_ex(context.get(), buffer + written, &last) != 1)
        return std::nullopt;
    // Cuts the buffer to what both calls wrote; after decrypting, that is the text without its
    // padding.
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

} // namespace

std::optional<std::string> DesEncryptString(
    const std::optional<std::string>& plain, const std::optional<std::string>& key)
{
    if (!plain || !key)
        return std::nullopt;
    // Run through the cipher, an empty text would become a whole block of padding; it is kept as
    // "" instead, and DesDecryptString mirrors this.
    if (plain->empty())
        return std::string();
    auto cipher = run(*plain, *key, true);
    if (!cipher)
        return std::nullopt;
    return stringByEncodingData(*cipher);
}

std::optional<std::string> DesDecryptString(
    const std::optional<std::string>& stored, const std::optional<std::string>& key)
{
    if (!stored || !key)
        return std::nullopt;
    if (stored->empty())
        return std::string();
    auto cipher = decodeString(*stored);
    // CBC output comes in whole blocks of 8 bytes, so any other length is damage.
    if (!cipher || cipher->size() % 8 != 0)
        return std::nullopt;
    auto plain = run(*cipher, *key, false);
    // A wrong key can leave valid padding by chance; the UTF-8 test catches many of those results.
    if (!plain || !os::isValidUtf8(*plain))
        return std::nullopt;
    return plain;
}

std::optional<std::string> SimpleDesEncryptString(const std::optional<std::string>& plain)
{
    return DesEncryptString(plain, AppSettings::current().localCipherKey);
}

std::optional<std::string> SimpleDesDecryptString(const std::optional<std::string>& stored)
{
    return DesDecryptString(stored, AppSettings::current().localCipherKey);
}
