#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Recordings as players read them, built from their parts: ISO media boxes
// (MP4, M4A, MOV) and MPEG layer III frames behind ID3 tags, small enough to
// write inline in a test.
namespace testing_support::media_samples {

// An ISO media box: its size, its type and its body.
inline std::string box(const std::string& type, const std::string& body)
{
    const std::uint32_t size = std::uint32_t(8 + body.size());
    std::string out { char(size >> 24), char(size >> 16), char(size >> 8), char(size) };
    return out + type + body;
}

// A movie box whose tracks have these handler kinds ("vide", "soun").
inline std::string movie(const std::vector<std::string>& kinds)
{
    std::string tracks = box("mvhd", std::string(100, '\0'));
    for (const auto& kind : kinds) {
        const std::string handler = std::string(8, '\0') + kind + std::string(12, '\0') + "Handler" + '\0';
        tracks += box("trak",
            box("tkhd", std::string(84, '\0'))
                + box("mdia", box("mdhd", std::string(24, '\0')) + box("hdlr", handler)));
    }
    return box("moov", tracks);
}

// An ID3v2 tag with one text frame, as taggers write it.
inline std::string id3Tag(unsigned char version = 4)
{
    const std::string frame = std::string("TSSE\0\0\0\x0c\0\0", 10) + std::string("\x03Lavf58.76", 11) + '\0';
    const std::size_t size = frame.size();
    return std::string("ID3") + char(version) + std::string("\0\0", 2)
        + std::string { char((size >> 21) & 0x7F), char((size >> 14) & 0x7F), char((size >> 7) & 0x7F),
              char(size & 0x7F) }
    + frame;
}

// `count` MPEG layer III frames: MPEG-1 at 128 kbit/s and 44.1 kHz (417
// bytes each), or MPEG-2 at 64 kbit/s and 24 kHz (192 bytes) as voice is.
inline std::string mp3Frames(int count, bool mpeg2 = false)
{
    const std::string header = mpeg2 ? std::string("\xFF\xF3\x84\xC4", 4) : std::string("\xFF\xFB\x90\x64", 4);
    const std::size_t length = mpeg2 ? 192 : 417;
    std::string out;
    for (int i = 0; i < count; ++i)
        out += header + std::string(length - 4, '\x55');
    return out;
}

// An MP3 of three frames behind an ID3v2.4 tag.
inline std::string mp3()
{
    return id3Tag() + mp3Frames(3);
}

// An MP4 with a video and a sound track, its index before its media.
inline std::string mp4()
{
    return box("ftyp", std::string("mp42\0\0\0\0mp42isom", 16)) + movie({ "vide", "soun" })
        + box("mdat", std::string(400, '\x11'));
}

} // namespace testing_support::media_samples
