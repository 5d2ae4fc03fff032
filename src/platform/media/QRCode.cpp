#include "QRCode.h"

#include <cmath>
#include <cstdint>
#include <vector>

#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

namespace media {

ui::ImagePtr QRCode::imageForText(const std::string& text, double side, double scale)
{
    const int pixels = int(std::lround(side * scale));
    if (text.empty() || pixels <= 0)
        return nullptr;
    try {
        auto writer = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(2 * int(scale));
        auto matrix = writer.encode(ZXing::TextUtfEncoding::FromUtf8(text), pixels, pixels);
        std::vector<std::uint32_t> argb(std::size_t(matrix.width()) * std::size_t(matrix.height()));
        for (int y = 0; y < matrix.height(); ++y)
            for (int x = 0; x < matrix.width(); ++x)
                argb[std::size_t(y) * std::size_t(matrix.width()) + std::size_t(x)]
                    = matrix.get(x, y) ? 0xFF000000u : 0xFFFFFFFFu;
        return ui::Image::create(matrix.width(), matrix.height(), scale, std::move(argb));
    } catch (...) {
        // The writer throws for a text too long for any code version.
        return nullptr;
    }
}

std::optional<std::string> QRCode::decode(const ui::Image& image)
{
    const int w = image.pixelWidth();
    const int h = image.pixelHeight();
    if (w <= 0 || h <= 0)
        return std::nullopt;
    std::vector<std::uint8_t> lum(std::size_t(w) * std::size_t(h));
    const auto& px = image.pixels();
    for (std::size_t i = 0; i < lum.size(); ++i) {
        const std::uint32_t p = px[i];
        const unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Premultiplied over white, so a transparent margin reads as paper.
        const unsigned over = 255 - a;
        lum[i] = std::uint8_t(((r + over) * 299 + (g + over) * 587 + (b + over) * 114) / 1000);
    }
    auto result = ZXing::ReadBarcode(ZXing::ImageView(lum.data(), w, h, ZXing::ImageFormat::Lum),
        ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return std::nullopt;
    return result.text();
}

} // namespace media
