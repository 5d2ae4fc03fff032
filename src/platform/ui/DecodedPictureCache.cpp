#include "DecodedPictureCache.h"

#include "platform/os/FileUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ui {

namespace {

constexpr std::uint64_t kMagic = 0x3158505044454d51ull; // "QMEDPPX1" read as a number on this machine
constexpr std::uint32_t kVersion = 1;
// A PNG's declared size beyond which no copy is made (a 16384 x 16384 picture).
constexpr std::uint64_t kMaximumPixels = std::uint64_t(1) << 28;

struct Header {
    std::uint64_t magic = kMagic;
    std::uint32_t version = kVersion;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t reserved = 0;
    std::uint64_t sourceLength = 0;
    std::uint64_t sourceDigest = 0;
    std::uint64_t pixelDigest = 0;
};
static_assert(sizeof(Header) == 48);

// A 64-bit digest in four independent lanes, so the pixels of a large
// picture are summed at memory speed; not a cryptographic one: it tells a
// damaged or foreign copy, not a forged one (the cache folder is the app's own).
// Taken in chunks, so a copy's pixels are summed while they are still in the
// processor's cache from being copied: whole 32-byte blocks first, any rest
// with the last chunk.
class Digest {
public:
    explicit Digest(std::size_t bytes)
        : lanes_ { 0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full ^ bytes }
    {
    }

    // `bytes` a multiple of 32.
    void addBlocks(const unsigned char* p, std::size_t bytes)
    {
        for (std::size_t i = 0; i + 32 <= bytes; i += 32) {
            for (int lane = 0; lane < 4; ++lane) {
                std::uint64_t word;
                std::memcpy(&word, p + i + lane * 8, 8);
                lanes_[lane] = (lanes_[lane] ^ word) * kPrime;
            }
        }
    }

    std::uint64_t finish(const unsigned char* rest, std::size_t bytes) const
    {
        std::uint64_t h = lanes_[0] ^ (lanes_[1] << 1 | lanes_[1] >> 63) ^ (lanes_[2] << 7 | lanes_[2] >> 57)
            ^ (lanes_[3] << 13 | lanes_[3] >> 51);
        for (std::size_t i = 0; i < bytes; ++i)
            h = (h ^ rest[i]) * kPrime;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t lanes_[4];
};

std::uint64_t digest(const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    const std::size_t blocks = bytes & ~std::size_t(31);
    Digest d(bytes);
    d.addBlocks(p, blocks);
    return d.finish(p + blocks, bytes - blocks);
}

// Whether the `count` pixels at `from` have the digest `expected`, read a
// chunk at a time, each summed and looked at for alpha while it is in the
// processor's cache. `opaque` tells whether every pixel is.
bool pixelsCheck(const unsigned char* from, std::size_t count, std::uint64_t expected, bool& opaque)
{
    constexpr std::size_t kChunkPixels = 32 * 1024; // 128 KB, a multiple of the digest's blocks
    const std::size_t bytes = count * 4;
    Digest d(bytes);
    std::uint32_t common = 0xffffffffu;
    for (std::size_t done = 0; done < count;) {
        const std::size_t chunk = std::min(kChunkPixels, count - done);
        const auto* at = from + done * 4;
        for (std::size_t i = 0; i < chunk; ++i) {
            std::uint32_t pixel;
            std::memcpy(&pixel, at + i * 4, 4);
            common &= pixel;
        }
        const std::size_t chunkBytes = chunk * 4;
        const std::size_t blocks = chunkBytes & ~std::size_t(31);
        d.addBlocks(at, blocks);
        done += chunk;
        if (done == count) {
            if (d.finish(at + blocks, chunkBytes - blocks) != expected)
                return false;
            opaque = common >> 24 == 0xff;
        }
    }
    return true;
}

std::uint64_t digest(std::string_view text)
{
    return digest(text.data(), text.size());
}

// The width and height a PNG declares in its header chunk; zero when the
// bytes are no PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& source)
{
    // The file signature, then the header chunk's length (13) and type.
    static constexpr char kStart[] = "\x89PNG\r\n\x1a\n\0\0\0\x0d"
                                     "IHDR";
    static constexpr std::string_view kSignature(kStart, sizeof kStart - 1);
    if (source.size() < 24 || std::string_view(source).substr(0, kSignature.size()) != kSignature)
        return { 0, 0 };
    auto bigEndian = [&](std::size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(source.data() + at);
        return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    };
    return { bigEndian(16), bigEndian(20) };
}

bool writeAll(int fd, const void* from, std::size_t bytes)
{
    const auto* at = static_cast<const char*>(from);
    while (bytes > 0) {
        const ssize_t n = ::write(fd, at, bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        bytes -= std::size_t(n);
    }
    return true;
}

} // namespace

DecodedPictureCache::DecodedPictureCache(std::string folder)
    : folder_(std::move(folder))
{
}

bool DecodedPictureCache::worthKeeping(const std::string& source)
{
    const auto [width, height] = pngSize(source);
    const std::uint64_t pixels = std::uint64_t(width) * height;
    return pixels >= std::uint64_t(kMinimumPixels) && pixels <= kMaximumPixels;
}

std::string DecodedPictureCache::pathFor(const std::string& name) const
{
    char file[32];
    std::snprintf(file, sizeof file, "%016llx.pixels", static_cast<unsigned long long>(digest(name)));
    return folder_ + "/" + file;
}

ImagePtr DecodedPictureCache::read(const std::string& name, const std::string& source, double scale) const
{
    const auto [width, height] = pngSize(source);
    const std::uint64_t pixels = std::uint64_t(width) * height;
    if (folder_.empty() || pixels == 0 || pixels > kMaximumPixels)
        return nullptr;
    const int fd = ::open(pathFor(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info { };
    const std::size_t bytes = sizeof(Header) + std::size_t(pixels) * 4;
    const bool whole = ::fstat(fd, &info) == 0 && std::uint64_t(info.st_size) == bytes;
    // Mapped with its pages in place, and shown from there: the picture holds
    // the mapping, which goes with its last user. A copy is never written
    // over in place (a new one is renamed over the old), so what is mapped
    // stays what was checked, even when the folder is cleared meanwhile.
    void* mapped = whole ? ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (mapped == MAP_FAILED)
        return nullptr;
    struct Mapping {
        Mapping(void* at, std::size_t bytes)
            : at(at)
            , bytes(bytes)
        {
        }
        Mapping(const Mapping&) = delete;
        Mapping& operator=(const Mapping&) = delete;
        ~Mapping() { ::munmap(at, bytes); }
        void* at;
        std::size_t bytes;
    };
    auto mapping = std::make_shared<const Mapping>(mapped, bytes);
    const auto* base = static_cast<const unsigned char*>(mapped);
    Header header;
    std::memcpy(&header, base, sizeof header);
    if (header.magic != kMagic || header.version != kVersion || header.width != width || header.height != height
        || header.sourceLength != source.size() || header.sourceDigest != digest(source))
        return nullptr;
    bool opaque = false;
    if (!pixelsCheck(base + sizeof(Header), std::size_t(pixels), header.pixelDigest, opaque))
        return nullptr;
    // The header's 48 bytes keep the pixels on 16-byte boundaries of the page.
    const auto* first = reinterpret_cast<const std::uint32_t*>(base + sizeof(Header));
    return Image::createHeld(int(width), int(height), scale, std::move(mapping),
        std::span<const std::uint32_t>(first, std::size_t(pixels)), opaque);
}

bool DecodedPictureCache::write(const std::string& name, const std::string& source, const Image& image) const
{
    const auto [width, height] = pngSize(source);
    if (folder_.empty() || image.isAnimated() || std::uint32_t(image.pixelWidth()) != width
        || std::uint32_t(image.pixelHeight()) != height || !os::file::makeDirectories(folder_))
        return false;
    const auto pixels = image.pixels();
    Header header;
    header.width = width;
    header.height = height;
    header.sourceLength = source.size();
    header.sourceDigest = digest(source);
    header.pixelDigest = digest(pixels.data(), pixels.size() * 4);
    // Written under a temporary name and renamed whole, so a reader finds the
    // old copy or the new one. Without a flush to the disk: a copy cut short
    // by a crash fails its checks and is written again.
    const std::string target = pathFor(name);
    std::string temporary = target + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    bool ok = writeAll(fd, &header, sizeof header) && writeAll(fd, pixels.data(), pixels.size() * 4);
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace ui
