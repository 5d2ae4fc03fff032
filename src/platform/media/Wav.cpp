/*
 * Writes the header of a 16-bit PCM WAV file and finds the sample data in an existing one. Both
 * directions go through small helpers that spell out the little-endian byte order, so the host's
 * own order doesn't matter.
 */
#include "Wav.h"

#include <fstream>

namespace media::wav {

namespace {

void put16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::uint32_t get32(const unsigned char* p)
{
    // The top byte is widened first, because shifting a value of 128 or more by 24 would overflow
    // a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t get16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

std::string header(int sampleRate, int channels, std::uint32_t dataBytes)
{
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes a second, at two bytes a sample: 44100 Hz stereo gives 176400.
    put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    return out;
}

std::optional<DataChunk> locateData(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::string(reinterpret_cast<char*>(riff), 4) != "RIFF"
        || std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
        return std::nullopt;
    DataChunk chunk;
    bool haveFormat = false;
    std::uint64_t at = 12;
    while (at + 8 <= fileSize) {
        unsigned char head[8];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(head), 8))
            return std::nullopt;
        const std::string id(reinterpret_cast<char*>(head), 4);
        const std::uint64_t size = get32(head + 4);
        const std::uint64_t body = at + 8;
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16) || get16(fmt) != 1)
                return std::nullopt;
            chunk.channels = get16(fmt + 2);
            chunk.sampleRate = static_cast<int>(get32(fmt + 4));
            chunk.bitsPerSample = get16(fmt + 14);
            haveFormat = chunk.channels > 0 && chunk.sampleRate > 0;
        } else if (id == "data") {
            // Samples can't be interpreted without a usable format, so it must come first.
            if (!haveFormat)
                return std::nullopt;
            chunk.offset = body;
            // A declared size beyond the end of the file is cut to what is there. The loop
            // condition guarantees body <= fileSize, so the subtraction can't wrap.
            chunk.size = std::min(size, fileSize - body);
            return chunk;
        }
        // Chunks start at even offsets: a 5-byte body at 20 is followed by a pad byte, and the
        // next chunk starts at 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace media::wav
