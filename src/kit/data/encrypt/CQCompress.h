#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// gzip for the reply container's payload (zlib). Inflating stops at
// `kInflateCap` bytes and fails beyond it, so a small reply cannot expand
// without bound; a stream that ends early fails rather than giving a part.
class CQCompress {
public:
    static constexpr std::size_t kInflateCap = 64u * 1024 * 1024;

    // The gzip form; nullopt for empty input or a compression error.
    static std::optional<std::string> gzipCompressData(std::string_view data);
    static std::optional<std::string> gzipCompressBytes(const void* bytes, std::size_t length)
    {
        return gzipCompressData(std::string_view(static_cast<const char*>(bytes), length));
    }

    // The inflated bytes of a gzip or zlib stream; empty for empty input;
    // nullopt for a stream error, a truncated stream or more than `cap` bytes.
    static std::optional<std::string> gzipDeCompressData(std::string_view data, std::size_t cap = kInflateCap);
    // The same; `pastCap` tells a stream stopped at the cap from a damaged one.
    static std::optional<std::string> gzipDeCompressData(std::string_view data, std::size_t cap, bool& pastCap);
    static std::optional<std::string> gzipDeCompressBytes(const void* bytes, std::size_t length)
    {
        return gzipDeCompressData(std::string_view(static_cast<const char*>(bytes), length));
    }
};
