#pragma once

// ZXing's reader and writer, as the ZXing module (modules/ZXingModule.cpp)
// hands them over: the library's C++ interface stays inside the module, so
// the app does not load the library before its first code is read or drawn.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace media {

// One code the reader found.
struct ZXingCode {
    int format = 0; // a ZXing::BarcodeFormat value
    bool valid = false;
    bool hasECI = false;
    std::string text; // as the library reads it, UTF-8
    std::string bytes; // the code's own bytes, every segment's as it is written
    // The text again with the bytes that declare no character set read as
    // Latin-1, byte for byte; segments that declare theirs (an ECI, a Kanji
    // segment) read as declared.
    std::string latin1Text;
    // With an ECI: the content as the ECI protocol writes it ("]Q2", each
    // ECI as a backslash and six digits, a backslash of the data doubled).
    std::string eciBytes;
    // The bounds of its four corners, in the picture's pixels.
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// A code drawn as modules: one byte a pixel, 1 for black, row by row.
struct ZXingDrawing {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> black;
};

struct ZXingCalls {
    std::size_t size = sizeof(ZXingCalls);
    // The codes of `formats` (ZXing::BarcodeFormat bits) in a grey picture,
    // one byte a pixel, read once as it is: no rotated, downscaled or harder pass.
    std::vector<ZXingCode> (*readCodes)(const std::uint8_t* grey, int width, int height, int formats) = nullptr;
    // The first QR code in a grey picture with the library's own default
    // passes; nullopt when none is found.
    std::optional<ZXingCode> (*readQRCode)(const std::uint8_t* grey, int width, int height) = nullptr;
    // `text` (UTF-8) drawn as a code of `format` in `width` x `height` pixels
    // with `margin`; `markUtf8` writes the character set into the code.
    // nullopt for a text no code of that format holds.
    std::optional<ZXingDrawing> (*draw)(
        const std::string& text, int format, int width, int height, int margin, bool markUtf8)
        = nullptr;

    // The table, its module loaded at the first call; nullptr with the
    // reason in `error` when the module cannot load.
    static const ZXingCalls* load(std::string* error = nullptr);
};

} // namespace media

// The module's one entry point.
extern "C" const void* quillmere_zxing_calls();
