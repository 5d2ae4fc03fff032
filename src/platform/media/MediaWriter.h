#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace media {

// What a writer encodes and where it sends it: a file (MP4) or a live
// stream address (FLV over RTMP).
struct MediaWriterSettings {
    std::string url;
    // Container name as FFmpeg knows it ("mp4", "flv"); empty guesses from the address.
    std::string format;
    int width = 1280;
    int height = 720;
    int framesPerSecond = 20;
    std::int64_t videoBitRate = 2'000'000;
    // x264 speed preset; live streams use "veryfast" with zero-latency tuning.
    std::string preset = "veryfast";
    bool zeroLatency = false;
    bool audio = true;
    int sampleRate = 44100;
    std::int64_t audioBitRate = 64'000;
    // Asked while the output blocks (connecting, writing to a stalled
    // server); true gives up at once.
    std::function<bool()> shouldAbort;
};

// H.264 video and AAC sound muxed into a file or a stream. Frames are
// premultiplied ARGB32 pixels of any size, scaled to the writer's size.
// Not thread-safe: one thread feeds it (the publisher's encoding thread).
class MediaWriter {
public:
    // Opens the output (connects for a stream address); nullptr with `error` set on failure.
    static std::unique_ptr<MediaWriter> open(const MediaWriterSettings& settings, std::string* error = nullptr);
    ~MediaWriter();

    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    // Encodes frame `index` (its time is index / frames per second); rows are
    // `stride` pixels apart (0: the width), so a part of a picture can be given.
    bool writeVideo(const std::uint32_t* argb, int width, int height, std::int64_t index, int stride = 0);
    // Appends mono samples (-1...1); they are encoded in the codec's frame size.
    bool writeAudio(const float* samples, int count);
    // Flushes the encoders and writes the trailer; later writes fail.
    bool finish();

    const MediaWriterSettings& settings() const;
    // Seconds the last `writeVideo` spent converting and encoding.
    double lastVideoEncodeSeconds() const;
    std::string lastError() const;

private:
    struct Impl;
    explicit MediaWriter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A few seconds of moving colour bars with a 440 Hz tone, for tests and
// benchmarks that need a real clip. The container follows the file's extension.
bool writeTestClip(const std::string& path, double seconds, int width = 320, int height = 180, int framesPerSecond = 20,
    bool audio = true);

} // namespace media
