#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qtbackend {

// Encodes `width` x `height` premultiplied pixels (0xAARRGGBB, rows one
// after another) as an 8-bit PNG: RGB when every pixel is opaque, else RGBA
// with straight alpha (as Qt's writer unpremultiplies). Each row is
// predicted from its left neighbour and deflated at zlib's `level` (0...9)
// straight from the pixel store. A cache's picture is written this way
// several times quicker than by Qt's writer, which tries every predictor on
// every row. nullopt when zlib fails or the sizes are out of range.
std::optional<std::string> encodePng(const std::uint32_t* pixels, int width, int height, int level);

} // namespace qtbackend
