#pragma once

#include "platform/ui/Image.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace testing_support {

// A picture encoders find hard: noise over gradients, premultiplied, with
// `alphaOf(x, y)` giving each pixel's alpha. The same size always gives the
// same pixels.
template <typename Alpha> ui::ImagePtr noisyPicture(int width, int height, Alpha alphaOf)
{
    std::vector<std::uint32_t> px(std::size_t(width) * height);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const std::uint32_t a = alphaOf(x, y);
            const std::uint32_t r = (std::uint32_t(x * 255 / width) + (noise & 15)) % 256 * a / 255;
            const std::uint32_t g = (std::uint32_t(y * 255 / height) + (noise >> 8 & 15)) % 256 * a / 255;
            const std::uint32_t b = (noise >> 16 & 255) * a / 255;
            px[std::size_t(y) * width + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return ui::Image::create(width, height, 1, std::move(px));
}

} // namespace testing_support
