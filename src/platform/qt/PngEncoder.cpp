#include "PngEncoder.h"

#include <QRgb>

#include <algorithm>
#include <limits>
#include <vector>
#include <zlib.h>

namespace qtbackend {

namespace {

void putUint32(std::string& out, std::uint32_t v)
{
    const char bytes[4] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
    out.append(bytes, 4);
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    putUint32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
    putUint32(out, std::uint32_t(crc32(0, typed, uInt(out.size() - start))));
}

bool opaque(const std::uint32_t* pixels, std::size_t count)
{
    std::uint32_t all = 0xff000000u;
    for (std::size_t i = 0; i < count; ++i)
        all &= pixels[i];
    return all >= 0xff000000u;
}

} // namespace

std::optional<std::string> encodePng(const std::uint32_t* pixels, int width, int height, int level)
{
    // Rows longer than a deflate call takes, or pictures no PNG holds, are not written.
    if (!pixels || width <= 0 || height <= 0 || width > (1 << 24) || height > (1 << 24))
        return std::nullopt;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    const bool rgb = opaque(pixels, count);
    const std::size_t channels = rgb ? 3 : 4;
    const std::size_t rowBytes = std::size_t(width) * channels;

    z_stream zs {};
    if (deflateInit(&zs, std::clamp(level, 0, 9)) != Z_OK)
        return std::nullopt;
    std::string packed;
    const uLong bound = deflateBound(&zs, uLong((rowBytes + 1) * std::size_t(height)));
    if (bound > std::numeric_limits<uInt>::max()) {
        deflateEnd(&zs);
        return std::nullopt;
    }
    packed.resize(bound);
    zs.next_out = reinterpret_cast<Bytef*>(packed.data());
    zs.avail_out = uInt(packed.size());

    std::vector<std::uint8_t> plain(rowBytes);
    std::vector<std::uint8_t> row(rowBytes + 1);
    row[0] = 1; // each byte less the one a pixel to its left
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const std::uint32_t* from = pixels + std::size_t(y) * std::size_t(width);
        std::uint8_t* to = plain.data();
        for (int x = 0; x < width; ++x) {
            const QRgb p = rgb ? from[x] : qUnpremultiply(from[x]);
            *to++ = std::uint8_t(qRed(p));
            *to++ = std::uint8_t(qGreen(p));
            *to++ = std::uint8_t(qBlue(p));
            if (!rgb)
                *to++ = std::uint8_t(qAlpha(p));
        }
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i + 1] = std::uint8_t(plain[i] - (i >= channels ? plain[i - channels] : 0));
        zs.next_in = row.data();
        zs.avail_in = uInt(row.size());
        ok = deflate(&zs, y + 1 == height ? Z_FINISH : Z_NO_FLUSH) == (y + 1 == height ? Z_STREAM_END : Z_OK)
            && zs.avail_in == 0;
    }
    packed.resize(zs.total_out);
    deflateEnd(&zs);
    if (!ok)
        return std::nullopt;

    std::string header;
    putUint32(header, std::uint32_t(width));
    putUint32(header, std::uint32_t(height));
    header += char(8); // bits a channel
    header += char(rgb ? 2 : 6);
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace
    std::string out("\x89PNG\r\n\x1a\n", 8);
    out.reserve(out.size() + packed.size() + 64);
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

} // namespace qtbackend
