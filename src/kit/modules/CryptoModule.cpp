// The module that holds libcrypto: the app reaches the library only through
// this table, so libcrypto does not load at start.
#include "kit/crypto/CryptoCalls.h"

extern "C" __attribute__((visibility("default"))) const void* quillmere_crypto_calls()
{
    static const CryptoCalls calls = [] {
        CryptoCalls c;
#define QM_CALL_SET(name) c.name = &::name;
        QM_CRYPTO_CALLS(QM_CALL_SET)
#undef QM_CALL_SET
        return c;
    }();
    return &calls;
}
