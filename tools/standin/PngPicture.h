#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Plain pictures the stand-in draws itself: a square in a colour picked from
// the picture's name, with a lighter frame, so each name looks the same on
// every run and different names look different.
namespace PngPicture {

// The PNG bytes of the picture for a name; side in pixels (16 to 512).
std::string forName(std::string_view name, int side = 120);
// The PNG bytes of a picture of width x height pixels given row by row as
// 0xRRGGBB; empty when the sizes do not match the pixels.
std::string rgb(int width, int height, const std::vector<std::uint32_t>& pixels);
// The PNG bytes of a square in one colour (0xRRGGBB) with a frame in another.
std::string square(int side, std::uint32_t fill, std::uint32_t frame);
// The content type of picture bytes by their signature ("image/png",
// "image/jpeg", "image/gif"), "application/octet-stream" otherwise.
std::string contentType(std::string_view bytes);

} // namespace PngPicture
