#include "JpegDecoder.h"

#include "JpegCalls.h"
#include "platform/os/LargeBuffer.h"

#include <bit>
#include <csetjmp>

namespace qtbackend {

namespace {

// The layout of a pixel 0xAARRGGBB in memory, alpha written opaque.
constexpr J_COLOR_SPACE kPixelLayout = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

bool readJpegHeader(const JpegCalls& jpeg, jpeg_decompress_struct& info, JpegErrorJump& error, const std::string& bytes)
{
    info.err = error.attach(jpeg);
    if (setjmp(error.jump))
        return false;
    jpeg.jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(info));
    jpeg.jpeg_mem_src(
        &info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    return jpeg.jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

// Decodes into `pixels`, `width` x `height` of them, as the header said.
bool readJpegRows(const JpegCalls& jpeg, jpeg_decompress_struct& info, JpegErrorJump& error, std::uint32_t* pixels,
    JDIMENSION width, JDIMENSION height)
{
    if (setjmp(error.jump))
        return false;
    info.out_color_space = kPixelLayout;
    jpeg.jpeg_start_decompress(&info);
    if (info.output_components != 4 || info.output_width != width || info.output_height != height)
        return false;
    constexpr JDIMENSION kBatch = 16;
    JSAMPROW rows[kBatch];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = info.output_height - first < kBatch ? info.output_height - first : kBatch;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(pixels + std::size_t(first + i) * width);
        if (jpeg.jpeg_read_scanlines(&info, rows, count) == 0)
            return false; // a memory source never suspends: no progress is a fault
    }
    jpeg.jpeg_finish_decompress(&info);
    return true;
}

bool looksLikeJpeg(const std::string& bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

// Frees libjpeg's state on every way out.
struct JpegDecompression {
    explicit JpegDecompression(const JpegCalls& calls)
        : calls(calls)
    {
    }
    ~JpegDecompression() { calls.jpeg_destroy_decompress(&info); }
    const JpegCalls& calls;
    jpeg_decompress_struct info {};
    JpegErrorJump error {};
};

} // namespace

JpegDecoding decodeJpeg(const std::string& bytes, std::int64_t byteBudget, ui::Image::Frame& out)
{
    if (!looksLikeJpeg(bytes))
        return JpegDecoding::NotHandled;
    // Without libjpeg's module the general reader decodes JPEGs.
    const JpegCalls* calls = JpegCalls::load();
    if (!calls)
        return JpegDecoding::NotHandled;
    JpegDecompression jpeg(*calls);
    if (!readJpegHeader(*calls, jpeg.info, jpeg.error, bytes))
        return JpegDecoding::Failed;
    // libjpeg turns grey, YCbCr and RGB into the pixel layout; CMYK and
    // YCCK need the inversion and conversion of the general reader.
    const J_COLOR_SPACE space = jpeg.info.jpeg_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB)
        return JpegDecoding::NotHandled;
    const std::int64_t width = jpeg.info.image_width, height = jpeg.info.image_height;
    if (width <= 0 || height <= 0 || width * height * 4 > byteBudget)
        return JpegDecoding::Failed;
    ui::Image::Frame frame;
    frame.width = int(width);
    frame.height = int(height);
    frame.pixels = os::largeBuffer(std::size_t(width) * std::size_t(height));
    // A JPEG has no alpha: every pixel is written opaque.
    frame.opaque = true;
    if (!readJpegRows(*calls, jpeg.info, jpeg.error, frame.pixels.data(), JDIMENSION(width), JDIMENSION(height)))
        return JpegDecoding::Failed;
    out = std::move(frame);
    return JpegDecoding::Decoded;
}

} // namespace qtbackend
