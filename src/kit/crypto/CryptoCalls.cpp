/*
 * Fetches the table of libcrypto functions from the "crypto" module, sending the table's own size
 * with the request.
 */
#include "CryptoCalls.h"

#include "platform/media/MediaModule.h"

const CryptoCalls* CryptoCalls::load(std::string* error)
{
    return static_cast<const CryptoCalls*>(media::MediaModule::calls("crypto", sizeof(CryptoCalls), error));
}
