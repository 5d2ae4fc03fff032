// Reply bodies come from the network: a container with any header, length
// or payload opens to bytes or to nothing, never a crash, and never inflates
// past the cap.
#include "kit/data/encrypt/CQCompress.h"
#include "kit/data/encrypt/CQEncrypt.h"
#include "kit/data/encrypt/xxtea.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
// The seeds are sealed with this key.
constexpr std::string_view kKey = "fuzz-key-0123456";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool container = CQEncrypt::isCQEncryptedData(bytes);
    auto plain = CQEncrypt::decrypt(bytes, kKey);
    if (plain && !container)
        __builtin_trap();
    if (plain && plain->size() > CQCompress::kInflateCap)
        __builtin_trap();
    if (plain && !plain->empty()) {
        bool compressed = bytes[3] == 'C' || bytes[3] == 'c';
        auto again = CQEncrypt::encrypt(*plain, compressed, kKey);
        if (!again || CQEncrypt::decrypt(*again, kKey) != plain)
            __builtin_trap();
    }
    (void)xxtea_decrypt_bytes(bytes, kKey);
    return 0;
}
