/*
 * Builds PNG files in memory and tells picture formats apart by their first bytes. A name is
 * hashed to a palette colour, the square and its frame are painted into a pixel list, and rgb
 * turns that list into rows, compresses them with zlib and wraps the result in PNG chunks. No
 * state is kept between calls, and a picture that cannot be built comes back as an empty string.
 */
#include "PngPicture.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace PngPicture {

namespace {

// Soft colours that carry white text and icons well.
constexpr std::array<std::uint32_t, 8> kPalette { 0x00d186, 0x4a90e2, 0xf5a623, 0xe86a6a, 0x9b59b6, 0x1abc9c, 0xe67e22,
    0x34495e };

// PNG stores its integers with the highest byte first, so the bytes are shifted out one by one
// whatever the machine's own order: 120 becomes 00 00 00 78.
void putUint32(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>((value >> 24) & 0xff));
    out.push_back(static_cast<char>((value >> 16) & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
    out.push_back(static_cast<char>(value & 0xff));
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum below covers the type and the data;
    // readers reject a chunk that mixes these up.
    putUint32(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type, 4);
    typed += data;
    out += typed;
    auto crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    putUint32(out, static_cast<std::uint32_t>(crc));
}

std::uint32_t lighter(std::uint32_t colour)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        std::uint32_t c = (colour >> shift) & 0xff;
        // Halfway to white in each channel, rounded down: 0x4a90e2 gives 0xa4c7f0. The result
        // stays within 255, so no channel spills into the next.
        out |= ((c + 255) / 2) << shift;
    }
    return out;
}

} // namespace

std::string rgb(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
        return {};
    std::string raw;
    // Each row takes three bytes a pixel and one filter byte in front, so 2 x 2 pixels make 14
    // bytes.
    raw.reserve(static_cast<std::size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0'); // no filter
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = pixels[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<char>((c >> 16) & 0xff));
            raw.push_back(static_cast<char>((c >> 8) & 0xff));
            raw.push_back(static_cast<char>(c & 0xff));
        }
    }
    // packedSize goes in as the room available and comes back as the bytes written, which is why
    // IDAT is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> packed(packedSize);
    if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_BEST_SPEED)
        != Z_OK)
        return {};

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putUint32(header, static_cast<std::uint32_t>(width));
    putUint32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    putChunk(png, "IEND", {});
    return png;
}

std::string square(int side, std::uint32_t fill, std::uint32_t frame)
{
    side = std::clamp(side, 16, 512);
    // A side of 120 gets a border of 10; the smallest side, 16, would get 1 and is raised to 2.
    int border = std::max(2, side / 12);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            bool edge = x < border || y < border || x >= side - border || y >= side - border;
            pixels[static_cast<std::size_t>(y) * side + x] = edge ? frame : fill;
        }
    }
    return rgb(side, side, pixels);
}

std::string forName(std::string_view name, int side)
{
    // FNV-1a over the bytes; the unsigned cast keeps the hash equal on platforms where char is
    // signed.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    std::uint32_t fill = kPalette[hash % kPalette.size()];
    return square(side, fill, lighter(fill));
}

std::string contentType(std::string_view bytes)
{
    if (bytes.starts_with("\x89PNG"))
        return "image/png";
    if (bytes.starts_with("\xff\xd8\xff"))
        return "image/jpeg";
    if (bytes.starts_with("GIF8"))
        return "image/gif";
    return "application/octet-stream";
}

} // namespace PngPicture
