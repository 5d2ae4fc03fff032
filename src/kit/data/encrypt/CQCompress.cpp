#include "CQCompress.h"

#include <algorithm>
#include <zlib.h>

std::optional<std::string> CQCompress::gzipCompressData(std::string_view data)
{
    if (data.empty())
        return std::nullopt;
    z_stream zs {};
    // Window bits 15 with the gzip wrapper (31), memory level 8.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    std::size_t produced = zs.total_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    out.resize(produced);
    return out;
}

std::optional<std::string> CQCompress::gzipDeCompressData(std::string_view data, std::size_t cap)
{
    if (data.empty())
        return std::string();
    z_stream zs {};
    // Window bits 15 with automatic gzip or zlib header detection (47).
    if (inflateInit2(&zs, 47) != Z_OK)
        return std::nullopt;
    std::string out;
    std::size_t step = std::max<std::size_t>(data.size() / 2, 1024);
    out.resize(std::min(cap, std::max<std::size_t>(data.size() + step, 1024)));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    std::size_t produced = 0;
    while (true) {
        if (produced == out.size()) {
            if (out.size() >= cap) {
                // Full at the cap: only the end of the stream may follow.
                char probe;
                zs.next_out = reinterpret_cast<Bytef*>(&probe);
                zs.avail_out = 1;
                rc = inflate(&zs, Z_NO_FLUSH);
                if (rc == Z_STREAM_END && zs.avail_out == 1)
                    break;
                rc = Z_BUF_ERROR;
                break;
            }
            out.resize(std::min(cap, out.size() + std::max(step, out.size() / 2)));
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        zs.avail_out = static_cast<uInt>(out.size() - produced);
        rc = inflate(&zs, Z_NO_FLUSH);
        produced = out.size() - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
        if (rc == Z_BUF_ERROR || (zs.avail_in == 0 && zs.avail_out != 0)) {
            // No progress possible: the input ended before the stream did.
            rc = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    out.resize(produced);
    return out;
}
