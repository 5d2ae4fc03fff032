#include "QRCode.h"

#include "ZXingCalls.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The format values alone: the library itself is reached through its module.
#include <ZXing/BarcodeFormat.h>

namespace media {

ui::ImagePtr QRCode::imageForText(const std::string& text, double side, double scale)
{
    const int pixels = int(std::lround(side * scale));
    if (text.empty() || pixels <= 0)
        return nullptr;
    const ZXingCalls* lib = ZXingCalls::load();
    if (!lib)
        return nullptr;
    // No drawing for a text too long for any code version.
    auto drawing = lib->draw(text, int(ZXing::BarcodeFormat::QRCode), pixels, pixels, 2 * int(scale), false);
    if (!drawing)
        return nullptr;
    std::vector<std::uint32_t> argb(drawing->black.size());
    for (std::size_t i = 0; i < argb.size(); ++i)
        argb[i] = drawing->black[i] ? 0xFF000000u : 0xFFFFFFFFu;
    return ui::Image::create(drawing->width, drawing->height, scale, std::move(argb));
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
    const ZXingCalls* lib = ZXingCalls::load();
    if (!lib)
        return std::nullopt;
    auto code = lib->readQRCode(lum.data(), w, h);
    if (!code)
        return std::nullopt;
    return code->text;
}

} // namespace media
