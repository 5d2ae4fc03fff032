#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ui {
class Image;
}

namespace testing_support {

// How a test clip is made: its coded size, the codec ("h264" in 4:2:0, or
// "mjpeg", which takes odd sizes) and the shape of its pixels.
struct ClipFormat {
    int width = 64;
    int height = 36;
    std::string codec = "h264";
    int sampleAspectNum = 1;
    int sampleAspectDen = 1;
    int frames = 6;
    int framesPerSecond = 10;
};

// A short silent MP4 whose frames show four coloured quarters: red at the top
// left, green at the top right, blue at the bottom left, white at the bottom
// right, so a picture of it shows which way up it was drawn. False when the
// encoder or the file cannot be opened.
bool writeQuarterClip(const std::string& path, const ClipFormat& format = {});

// A track header's display matrix: a, b, u, c, d, v, x, y, w as the MP4 box
// holds them (16.16 fixed point, u, v and w 2.30).
using DisplayMatrix = std::array<std::int32_t, 9>;

// The matrix a phone writes for a picture turned clockwise by `degrees`
// (0, 90, 180 or 270) for a coded picture of `width` x `height`.
DisplayMatrix rotationMatrix(int degrees, int width, int height);

// Writes `matrix` into the header of the file's first track, and `width` x
// `height` as its display size unless they are negative. False when the file
// has no track header.
bool setTrackMatrix(const std::string& path, const DisplayMatrix& matrix, int width = -1, int height = -1);

// Which quarter colour lies nearest the colour at (x, y) of `image`, in
// pixels: 0 top left (red), 1 top right (green), 2 bottom left (blue), 3
// bottom right (white), -1 for none (black or anything else).
int quarterAt(const ui::Image& image, int x, int y);

} // namespace testing_support

namespace testing_support {

// Where the quarters lie in a picture of a quarter clip: the box of its
// non-black pixels, and the quarter seen at the middle of each quarter of
// that box (top left, top right, bottom left, bottom right).
struct QuarterReading {
    int boxWidth = 0;
    int boxHeight = 0;
    std::array<int, 4> quarters { -1, -1, -1, -1 };
};
QuarterReading readQuarters(const ui::Image& image);

} // namespace testing_support
