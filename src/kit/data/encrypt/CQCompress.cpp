/*
 * Compresses and inflates byte strings with zlib. Compression is a single deflate call into a
 * buffer sized for the worst case, while inflating goes chunk by chunk, so that the output is
 * measured against the cap before it is kept. Both end the z_stream before they judge the return
 * code, so a failed stream is released too.
 */
#include "CQCompress.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

std::optional<std::string> CQCompress::gzipCompressData(std::string_view data)
{
    if (data.empty())
        return std::nullopt;
    z_stream zs {};
    // Window bits 15 with the gzip wrapper (31), memory level 8.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // The bound depends on the stream's settings, so it is asked for after deflateInit2. It leaves
    // room for the one Z_FINISH call below to write everything.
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
    bool pastCap = false;
    return gzipDeCompressData(data, cap, pastCap);
}

std::optional<std::string> CQCompress::gzipDeCompressData(std::string_view data, std::size_t cap, bool& pastCap)
{
    pastCap = false;
    if (data.empty())
        return std::string();
    z_stream zs {};
    // Window bits 15 with automatic gzip or zlib header detection (47).
    if (inflateInit2(&zs, 47) != Z_OK)
        return std::nullopt;
    std::string out;
    out.reserve(std::min(cap, data.size() * 3 / 2));
    std::vector<char> chunk(256 * 1024);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int rc;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
        zs.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        std::size_t produced = chunk.size() - zs.avail_out;
        // out never grows past cap, so the subtraction cannot wrap. With a cap of 300,000, a first
        // full chunk of 262,144 is kept, and a second one of more than 37,856 stops the loop.
        if (produced > cap - out.size()) {
            // Replaces a possible Z_STREAM_END, so that a stream finishing in this very chunk
            // still fails.
            rc = Z_MEM_ERROR;
            pastCap = true;
            break;
        }
        out.append(chunk.data(), produced);
        // Without progress the input ended before the stream did.
        if (rc == Z_BUF_ERROR || (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)) {
            // A full chunk does not count as the end of input, since zlib may hold more output;
            // the loop then runs again.
            rc = Z_DATA_ERROR;
            break;
        }
    } while (rc == Z_OK);
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}
