#include "OrientedClip.h"

#include "platform/media/FfmpegCalls.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace testing_support {

namespace {

struct Writer {
    const media::FfmpegCalls* lib = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;

    ~Writer()
    {
        if (!lib)
            return;
        if (format && format->pb)
            lib->avio_closep(&format->pb);
        lib->avformat_free_context(format);
        lib->avcodec_free_context(&codec);
        lib->av_frame_free(&frame);
        lib->av_packet_free(&packet);
        lib->sws_freeContext(scaler);
    }

    bool drain(AVStream* stream)
    {
        for (;;) {
            int rc = lib->avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return true;
            if (rc < 0)
                return false;
            lib->av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            rc = lib->av_interleaved_write_frame(format, packet);
            lib->av_packet_unref(packet);
            if (rc < 0)
                return false;
        }
    }
};

std::uint32_t quarterColour(int x, int y, int width, int height)
{
    static constexpr std::uint32_t kColours[] = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF };
    const int column = 2 * x >= width ? 1 : 0;
    const int row = 2 * y >= height ? 1 : 0;
    return kColours[row * 2 + column];
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

} // namespace

bool writeQuarterClip(const std::string& path, const ClipFormat& clip)
{
    Writer w;
    w.lib = media::FfmpegCalls::load();
    if (!w.lib)
        return false;
    w.lib->av_log_set_level(AV_LOG_QUIET);
    const bool jpeg = clip.codec == "mjpeg";
    const AVCodec* encoder = w.lib->avcodec_find_encoder(jpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_H264);
    if (!encoder || w.lib->avformat_alloc_output_context2(&w.format, nullptr, "mp4", path.c_str()) < 0)
        return false;
    AVStream* stream = w.lib->avformat_new_stream(w.format, nullptr);
    w.codec = w.lib->avcodec_alloc_context3(encoder);
    if (!stream || !w.codec)
        return false;
    w.codec->width = clip.width;
    w.codec->height = clip.height;
    w.codec->time_base = AVRational { 1, clip.framesPerSecond };
    w.codec->framerate = AVRational { clip.framesPerSecond, 1 };
    w.codec->pix_fmt = jpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    w.codec->sample_aspect_ratio = AVRational { clip.sampleAspectNum, clip.sampleAspectDen };
    w.codec->max_b_frames = 0;
    w.codec->thread_count = 1;
    if (!jpeg)
        w.lib->av_opt_set(w.codec->priv_data, "preset", "ultrafast", 0);
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER)
        w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (w.lib->avcodec_open2(w.codec, encoder, nullptr) < 0)
        return false;
    w.lib->avcodec_parameters_from_context(stream->codecpar, w.codec);
    stream->time_base = w.codec->time_base;
    stream->sample_aspect_ratio = w.codec->sample_aspect_ratio;
    w.frame = w.lib->av_frame_alloc();
    w.packet = w.lib->av_packet_alloc();
    w.frame->format = w.codec->pix_fmt;
    w.frame->width = clip.width;
    w.frame->height = clip.height;
    if (w.lib->av_frame_get_buffer(w.frame, 0) < 0
        || w.lib->avio_open2(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr) < 0
        || w.lib->avformat_write_header(w.format, nullptr) < 0)
        return false;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(clip.width) * clip.height);
    for (int y = 0; y < clip.height; ++y)
        for (int x = 0; x < clip.width; ++x)
            pixels[static_cast<std::size_t>(y) * clip.width + x] = quarterColour(x, y, clip.width, clip.height);
    w.scaler = w.lib->sws_getCachedContext(nullptr, clip.width, clip.height, AV_PIX_FMT_BGRA, clip.width, clip.height,
        w.codec->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    if (!w.scaler)
        return false;
    for (int f = 0; f < clip.frames; ++f) {
        if (w.lib->av_frame_make_writable(w.frame) < 0)
            return false;
        const std::uint8_t* planes[1] = { reinterpret_cast<const std::uint8_t*>(pixels.data()) };
        const int strides[1] = { clip.width * 4 };
        w.lib->sws_scale(w.scaler, planes, strides, 0, clip.height, w.frame->data, w.frame->linesize);
        w.frame->pts = f;
        if (w.lib->avcodec_send_frame(w.codec, w.frame) < 0 || !w.drain(stream))
            return false;
    }
    if (w.lib->avcodec_send_frame(w.codec, nullptr) < 0 || !w.drain(stream))
        return false;
    return w.lib->av_write_trailer(w.format) >= 0;
}

DisplayMatrix rotationMatrix(int degrees, int width, int height)
{
    constexpr std::int32_t kOne = 0x10000;
    constexpr std::int32_t kW = 0x40000000;
    switch (((degrees % 360) + 360) % 360) {
    case 90:
        return { 0, kOne, 0, -kOne, 0, 0, height * kOne, 0, kW };
    case 180:
        return { -kOne, 0, 0, 0, -kOne, 0, width * kOne, height * kOne, kW };
    case 270:
        return { 0, -kOne, 0, kOne, 0, 0, 0, width * kOne, kW };
    default:
        return { kOne, 0, 0, 0, kOne, 0, 0, 0, kW };
    }
}

bool setTrackMatrix(const std::string& path, const DisplayMatrix& matrix, int width, int height)
{
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t box = bytes.find("tkhd");
    if (box == std::string::npos || box + 4 + 84 > bytes.size())
        return false;
    const std::size_t body = box + 4;
    const bool version1 = bytes[body] == 1;
    // version and flags, the times, track id, reserved, duration, then
    // reserved, layer, group, volume and reserved before the matrix.
    const std::size_t at = body + 4 + (version1 ? 32 : 20) + 16;
    if (at + 36 + 8 > bytes.size())
        return false;
    for (std::size_t i = 0; i < matrix.size(); ++i)
        putBigEndian(bytes, at + 4 * i, static_cast<std::uint32_t>(matrix[i]));
    if (width >= 0 && height >= 0) {
        putBigEndian(bytes, at + 36, static_cast<std::uint32_t>(width) << 16);
        putBigEndian(bytes, at + 40, static_cast<std::uint32_t>(height) << 16);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

int quarterAt(const ui::Image& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.pixelWidth() || y >= image.pixelHeight())
        return -1;
    const std::uint32_t p = image.pixels()[static_cast<std::size_t>(y) * image.pixelWidth() + x];
    const bool r = ((p >> 16) & 0xFF) > 160;
    const bool g = ((p >> 8) & 0xFF) > 160;
    const bool b = (p & 0xFF) > 160;
    const bool rLow = ((p >> 16) & 0xFF) < 96;
    const bool gLow = ((p >> 8) & 0xFF) < 96;
    const bool bLow = (p & 0xFF) < 96;
    if (r && gLow && bLow)
        return 0;
    if (g && rLow && bLow)
        return 1;
    if (b && rLow && gLow)
        return 2;
    if (r && g && b)
        return 3;
    return -1;
}

} // namespace testing_support

namespace testing_support {

QuarterReading readQuarters(const ui::Image& image)
{
    QuarterReading reading;
    int left = image.pixelWidth(), top = image.pixelHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const std::uint32_t p = image.pixels()[static_cast<std::size_t>(y) * image.pixelWidth() + x];
            if ((p & 0xFFFFFF) == 0 || ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 48)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left || bottom < top)
        return reading;
    reading.boxWidth = right - left + 1;
    reading.boxHeight = bottom - top + 1;
    for (int i = 0; i < 4; ++i) {
        const int x = left + reading.boxWidth * (i % 2 == 0 ? 1 : 3) / 4;
        const int y = top + reading.boxHeight * (i < 2 ? 1 : 3) / 4;
        reading.quarters[i] = quarterAt(image, x, y);
    }
    return reading;
}

} // namespace testing_support
