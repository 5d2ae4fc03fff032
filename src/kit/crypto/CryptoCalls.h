#pragma once

// libcrypto's functions, as the crypto module (kit/modules/CryptoModule.cpp)
// hands them over. The first page needs no digest, cipher or random key, and
// libcrypto is a large library to bind at every start: the module loads at
// the first MD5, cipher or key made.

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstddef>
#include <string>

// The functions the app calls, each a member of the table under its own name.
#define QM_CRYPTO_CALLS(X)                                                                                             \
    X(EVP_CIPHER_CTX_ctrl)                                                                                             \
    X(EVP_CIPHER_CTX_free)                                                                                             \
    X(EVP_CIPHER_CTX_new)                                                                                              \
    X(EVP_CipherFinal_ex)                                                                                              \
    X(EVP_CipherInit_ex)                                                                                               \
    X(EVP_CipherUpdate)                                                                                                \
    X(EVP_DecryptFinal_ex)                                                                                             \
    X(EVP_DecryptInit_ex)                                                                                              \
    X(EVP_DecryptUpdate)                                                                                               \
    X(EVP_Digest)                                                                                                      \
    X(EVP_EncryptFinal_ex)                                                                                             \
    X(EVP_EncryptInit_ex)                                                                                              \
    X(EVP_EncryptUpdate)                                                                                               \
    X(EVP_aes_256_gcm)                                                                                                 \
    X(EVP_des_ede3_cbc)                                                                                                \
    X(EVP_md5)                                                                                                         \
    X(RAND_bytes)

struct CryptoCalls {
    std::size_t size = sizeof(CryptoCalls);
#define QM_CALL_MEMBER(name) decltype(&::name) name = nullptr;
    QM_CRYPTO_CALLS(QM_CALL_MEMBER)
#undef QM_CALL_MEMBER

    // The table, its module loaded at the first call; nullptr with the
    // reason in `error` when the module cannot load (every digest, cipher
    // and key then fails as libcrypto's own failures do).
    static const CryptoCalls* load(std::string* error = nullptr);
};

// The module's one entry point.
extern "C" const void* quillmere_crypto_calls();
