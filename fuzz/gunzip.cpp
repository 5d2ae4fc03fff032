// gzip and zlib streams from the network: inflating gives the bytes or
// nothing, stops at the cap, and a truncated stream never yields a part.
#include "kit/data/encrypt/CQCompress.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A small cap keeps each run fast; the rule is the same at 64 MiB.
    constexpr std::size_t kCap = 1u << 20;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto out = CQCompress::gzipDeCompressData(bytes, kCap);
    if (out && out->size() > kCap)
        __builtin_trap();
    if (out && !out->empty()) {
        auto zipped = CQCompress::gzipCompressData(*out);
        if (!zipped || CQCompress::gzipDeCompressData(*zipped, kCap) != out)
            __builtin_trap();
    }
    return 0;
}
