#pragma once

#include "Color.h"
#include "Geometry.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ui {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

// A picture's pixels where they lie, compared by value; copied into a vector
// where one is asked for.
class Pixels : public std::span<const std::uint32_t> {
public:
    using std::span<const std::uint32_t>::span;
    Pixels(std::span<const std::uint32_t> all)
        : std::span<const std::uint32_t>(all)
    {
    }
    operator std::vector<std::uint32_t>() const { return { begin(), end() }; }
    friend bool operator==(Pixels a, Pixels b) { return std::ranges::equal(a, b); }
    friend bool operator==(Pixels a, const std::vector<std::uint32_t>& b) { return std::ranges::equal(a, b); }
};

// A decoded picture: premultiplied ARGB32 pixels (0xAARRGGBB) at a scale
// (pixels per point), optional cap insets that stretch only the middle, and
// for animated pictures the frames with their total duration and loop count.
// Immutable once made; every operation returns a new image.
class Image {
public:
    // What the codecs hand back: one or more frames (an animated GIF).
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels; // premultiplied ARGB32, row-major
        bool opaque = false; // known to have no pixel less than opaque
        double delay = 0.1; // seconds this frame shows
    };
    struct Decoded {
        std::vector<Frame> frames;
        int loopCount = 0; // 0 = forever
    };
    // Decoding (PNG, JPEG, GIF) and encoding ("PNG" with zlib's compression
    // level 0...9 or -1 for the writer's own, "JPEG" with quality 0...100)
    // are installed by the Qt backend; without it they fail.
    using DecodeFn = bool (*)(const std::string& bytes, Decoded& out);
    using EncodeFn = std::optional<std::string> (*)(const Image& image, const char* format, int quality);
    // The length the encoding would have, without keeping its bytes.
    using EncodedSizeFn = std::optional<std::size_t> (*)(const Image& image, const char* format, int quality);
    static void installCodecs(DecodeFn decode, EncodeFn encode, EncodedSizeFn encodedSize = nullptr);
    static bool hasCodecs();

    enum class Orientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

    // Pixels given directly; nullptr when the buffer does not match the size.
    static ImagePtr create(int pixelWidth, int pixelHeight, double scale, std::vector<std::uint32_t> pixels);
    // As `create`, for pixels known to be all opaque (a decoder that wrote
    // no alpha, a checked copy that saw none): drawn, they replace what is
    // under them.
    static ImagePtr createOpaque(int pixelWidth, int pixelHeight, double scale, std::vector<std::uint32_t> pixels);
    // Pixels that stay where they are (a mapped file's), held by `owner`,
    // which the picture and those made from it keep until the last of them
    // goes; nullptr when `pixels` is not the size's.
    static ImagePtr createHeld(int pixelWidth, int pixelHeight, double scale, std::shared_ptr<const void> owner,
        std::span<const std::uint32_t> pixels, bool opaque);
    // A picture of one colour, `size` in points (the 1x1 colour pictures of buttons).
    static ImagePtr filled(const Color& color, Size size = { 1, 1 }, double scale = 1);
    // Decodes PNG, JPEG or GIF bytes; nullptr for corrupt or unknown data.
    static ImagePtr decode(const std::string& bytes, double scale = 1);
    // Reads and decodes a file; "name@2x.png" and "name@3x.png" set the scale.
    static ImagePtr contentsOfFile(const std::string& path);
    // An animated picture from frames, shown over `duration` seconds.
    static ImagePtr animated(std::vector<ImagePtr> frames, double duration, int loopCount = 0);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    // Size in points (pixels / scale).
    Size size() const { return { width_ / scale_, height_ / scale_ }; }
    // Row-major, pixelWidth() x pixelHeight() of them.
    Pixels pixels() const { return pixels_; }
    // The owner of the pixels, shared by the pictures made from them with
    // another scale or caps; it expires when the last of them goes.
    std::weak_ptr<const void> pixelOwner() const { return pixelOwner_; }
    // The unpremultiplied colour of one pixel; clear outside the picture.
    Color colorAt(int x, int y) const;
    bool hasAlpha() const;
    // Whether every pixel is known to be opaque without reading them (see
    // `createOpaque`); false when it is not known.
    bool isKnownOpaque() const { return opaque_; }
    Orientation orientation() const { return orientation_; }

    // Stretching: the caps keep their size, the middle stretches.
    ImagePtr resizable(const EdgeInsets& capInsets) const;
    // Cap insets given as left cap width and top cap height (middle 1 point).
    ImagePtr stretchable(int leftCapWidth, int topCapHeight) const;
    const EdgeInsets& capInsets() const { return capInsets_; }
    bool isResizable() const { return resizable_; }
    ImagePtr withOrientation(Orientation o) const;
    ImagePtr withScale(double scale) const;

    // The part inside `rect` (points), clipped to the picture; nullptr when empty.
    ImagePtr cropped(const Rect& rect) const;
    // Nearest-neighbour resampling to `pixelWidth` x `pixelHeight` pixels.
    ImagePtr resampled(int pixelWidth, int pixelHeight) const;

    // Animation frames (empty for a still picture).
    const std::vector<ImagePtr>& frames() const { return frames_; }
    bool isAnimated() const { return frames_.size() > 1; }
    double duration() const { return duration_; }
    int loopCount() const { return loopCount_; }

    // JPEG at a quality 0...1 (the phone's compression quality); nullopt without codecs.
    std::optional<std::string> jpegData(double quality) const;
    // The byte count of jpegData(quality), counted as it is written.
    std::optional<std::size_t> jpegSize(double quality) const;
    // The byte count of jpegData(quality) estimated from the encoding of a
    // sample: of each band of 16 rows (the encoder's block height), one
    // 16-pixel block in `every`, the bands' picks staggered so every column
    // is sampled. About `every` times quicker than jpegSize and, for a photo,
    // within a few per cent of it; counted whole when the picture is too
    // narrow to sample.
    std::optional<std::size_t> jpegSizeEstimate(double quality, int every = 4) const;
    // This picture with its JPEG at `quality` encoded now and kept, so that
    // jpegData and jpegSize of that quality hand it over instead of encoding
    // again; nullptr when it cannot be encoded.
    ImagePtr withJpegEncoding(double quality) const;
    // `compressionLevel` is zlib's, 0 (stored) to 9, each row predicted from
    // its left: a low level writes several times quicker than the default
    // writer (-1) for a little more size.
    std::optional<std::string> pngData(int compressionLevel = -1) const;

private:
    Image() = default;

    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    std::shared_ptr<const void> pixelOwner_;
    std::span<const std::uint32_t> pixels_;
    EdgeInsets capInsets_;
    bool resizable_ = false;
    bool opaque_ = false;
    Orientation orientation_ = Orientation::Up;
    std::vector<ImagePtr> frames_;
    // The JPEG of the pixels at jpegQuality_ (0...100), when it has been kept.
    std::shared_ptr<const std::string> jpeg_;
    int jpegQuality_ = -1;
    double duration_ = 0;
    int loopCount_ = 0;
};

} // namespace ui
