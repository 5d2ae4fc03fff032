#pragma once

#include "platform/media/CodeReader.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A code printed somewhere on a camera frame.
struct PrintedCode {
    std::string text;
    media::CodeType type = media::CodeType::QR;
    int x = 0; // top-left corner in the frame, pixels
    int y = 0;
    int size = 240;
};

// A camera frame of `width` x `height` pixels: a light grey desk with the
// codes printed on it (drawn by ZXing's writer).
inline ui::ImagePtr frameWithCodes(int width, int height, const std::vector<PrintedCode>& codes)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0xFFC8C8C8u);
    for (const auto& code : codes) {
        auto picture = media::drawCode(code.text, code.type, code.size);
        for (int y = 0; y < picture->pixelHeight(); ++y) {
            for (int x = 0; x < picture->pixelWidth(); ++x) {
                const int fx = code.x + x;
                const int fy = code.y + y;
                if (fx < 0 || fy < 0 || fx >= width || fy >= height)
                    continue;
                pixels[std::size_t(fy) * std::size_t(width) + std::size_t(fx)]
                    = picture->pixels()[std::size_t(y) * std::size_t(picture->pixelWidth()) + std::size_t(x)];
            }
        }
    }
    return ui::Image::create(width, height, 1.0, std::move(pixels));
}

} // namespace testing_support
