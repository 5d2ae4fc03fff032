#pragma once

// A small gzip stream that inflates to `size` zero bytes, made in slices so
// building it needs no buffer of that size. Header-only.

#include <zlib.h>

#include <string>

namespace testing_support {

inline std::string gzipBomb(std::size_t size)
{
    z_stream zs {};
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    std::size_t left = size;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        std::size_t n = left < zeros.size() ? left : zeros.size();
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef*>(zeros.data());
        zs.avail_in = static_cast<uInt>(n);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            deflate(&zs, flush);
            out.append(buffer, sizeof buffer - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return out;
}

} // namespace testing_support
