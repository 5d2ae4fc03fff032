// The stored credentials are read back from a file another program may
// have changed: deciphering any text never crashes, answers only UTF-8, and
// what it answers is enciphered and read back unchanged.
#include "FuzzEnvironment.h"
#include "kit/data/encrypt/DesEncrypt.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool isUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (c >= 0xf0 && c <= 0xf4)
            extra = 3;
        else if (c >= 0xe0)
            extra = c <= 0xef ? 2 : 9;
        else if (c >= 0xc2)
            extra = 1;
        else if (c >= 0x80)
            return false;
        if (extra == 9 || i + extra >= text.size() + (extra ? 0 : 1))
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::environment();
    std::string stored(reinterpret_cast<const char*>(data), size);
    auto plain = SimpleDesDecryptString(stored);
    if (!plain)
        return 0;
    if (!isUtf8(*plain))
        __builtin_trap();
    auto again = SimpleDesEncryptString(*plain);
    if (!again || SimpleDesDecryptString(*again) != plain)
        __builtin_trap();
    return 0;
}
