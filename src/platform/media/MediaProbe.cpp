/*
 * Opens a media address through FFmpeg, notes its first video and first audio stream, then reads
 * packets until the content ends, a read fails or time runs out. One deadline, set before opening,
 * covers connecting as well as reading, so a slow start leaves less time for counting.
 */
#include "MediaProbe.h"

#include "FfmpegCalls.h"

#include <chrono>

namespace media {

MediaProbe probeMedia(const std::string& url, double seconds)
{
    MediaProbe probe;
    const FfmpegCalls* lib = FfmpegCalls::load(&probe.error);
    if (!lib)
        return probe;
    lib->av_log_set_level(AV_LOG_QUIET);
    using Clock = std::chrono::steady_clock;
    struct Deadline {
        Clock::time_point at;
    } deadline { Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)) };

    AVFormatContext* format = lib->avformat_alloc_context();
    format->interrupt_callback.callback
        = [](void* d) -> int { return Clock::now() > static_cast<Deadline*>(d)->at ? 1 : 0; };
    // FFmpeg keeps this pointer to a local, so the context must be closed before the function
    // returns.
    format->interrupt_callback.opaque = &deadline;
    if (lib->avformat_open_input(&format, url.c_str(), nullptr, nullptr) < 0) {
        probe.error = "cannot open";
        return probe; // the context is freed on failure
    }
    probe.opened = true;
    if (lib->avformat_find_stream_info(format, nullptr) < 0)
        probe.error = "no stream information";
    int video = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && video < 0) {
            video = static_cast<int>(i);
            probe.videoCodec = lib->avcodec_get_name(p->codec_id);
            probe.width = p->width;
            probe.height = p->height;
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && probe.audioCodec.empty()) {
            probe.audioCodec = lib->avcodec_get_name(p->codec_id);
        }
    }
    // Durations count in millionths of a second: 2,500,000 becomes 2.5. An unknown one is negative
    // and leaves 0.
    if (format->duration > 0)
        probe.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    AVPacket* packet = lib->av_packet_alloc();
    while (Clock::now() < deadline.at && lib->av_read_frame(format, packet) >= 0) {
        // Without a video stream `video` is still -1, which matches no packet.
        if (packet->stream_index == video)
            ++probe.videoPackets;
        lib->av_packet_unref(packet);
    }
    lib->av_packet_free(&packet);
    lib->avformat_close_input(&format);
    return probe;
}

} // namespace media
