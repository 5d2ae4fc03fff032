// The module that holds ZXing: the app reaches the library only through
// this table, so the app itself does not load it at start.
#include "platform/media/ZXingCalls.h"

// ZXing answers texts as UTF-8.
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>

namespace {

media::ZXingCode codeOf(const ZXing::Result& result)
{
    media::ZXingCode code;
    code.format = int(result.format());
    code.valid = result.isValid();
    code.hasECI = result.hasECI();
    code.text = result.text();
    const ZXing::ByteArray& bytes = result.bytes();
    code.bytes.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The library's text reads undeclared bytes by its own guess; the reader
    // decides for itself, so it gets them again one character a byte.
    ZXing::Result byteForByte = result;
    byteForByte.setCharacterSet("ISO-8859-1");
    code.latin1Text = byteForByte.text();
    if (code.hasECI) {
        const ZXing::ByteArray eci = result.bytesECI();
        code.eciBytes.assign(reinterpret_cast<const char*>(eci.data()), eci.size());
    }
    const auto& p = result.position();
    code.minX = code.maxX = p[0].x;
    code.minY = code.maxY = p[0].y;
    for (int i = 1; i < 4; ++i) {
        code.minX = std::min(code.minX, p[i].x);
        code.maxX = std::max(code.maxX, p[i].x);
        code.minY = std::min(code.minY, p[i].y);
        code.maxY = std::max(code.maxY, p[i].y);
    }
    return code;
}

std::vector<media::ZXingCode> readCodes(const std::uint8_t* grey, int width, int height, int formats)
{
    ZXing::ImageView view(grey, width, height, ZXing::ImageFormat::Lum);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormats(ZXing::BarcodeFormat(formats)));
    hints.setTryRotate(false);
    hints.setTryHarder(false);
    // Reading a downscaled copy as well makes the library merge bar code
    // results it cannot compare (an assertion ends the process).
    hints.setTryDownscale(false);
    std::vector<media::ZXingCode> codes;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
        codes.push_back(codeOf(result));
    return codes;
}

std::optional<media::ZXingCode> readQRCode(const std::uint8_t* grey, int width, int height)
{
    auto result = ZXing::ReadBarcode(ZXing::ImageView(grey, width, height, ZXing::ImageFormat::Lum),
        ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return std::nullopt;
    return codeOf(result);
}

std::optional<media::ZXingDrawing> draw(
    const std::string& text, int format, int width, int height, int margin, bool markUtf8)
{
    try {
        ZXing::MultiFormatWriter writer { ZXing::BarcodeFormat(format) };
        writer.setMargin(margin);
        if (markUtf8)
            writer.setEncoding(ZXing::CharacterSet::UTF8);
        ZXing::BitMatrix bits = writer.encode(text, width, height);
        media::ZXingDrawing drawing;
        drawing.width = bits.width();
        drawing.height = bits.height();
        drawing.black.resize(std::size_t(drawing.width) * std::size_t(drawing.height));
        for (int y = 0; y < drawing.height; ++y)
            for (int x = 0; x < drawing.width; ++x)
                drawing.black[std::size_t(y) * std::size_t(drawing.width) + std::size_t(x)] = bits.get(x, y) ? 1 : 0;
        return drawing;
    } catch (...) {
        // The writer throws for a text too long for any code of the format.
        return std::nullopt;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) const void* quillmere_zxing_calls()
{
    static const media::ZXingCalls calls = [] {
        media::ZXingCalls c;
        c.readCodes = &readCodes;
        c.readQRCode = &readQRCode;
        c.draw = &draw;
        return c;
    }();
    return &calls;
}
