/*
 * Encodes pictures to H.264 and sound to AAC and muxes both into one container through FFmpeg's
 * function table. Opening sets up the container, the encoders, the output and the header in that
 * order, and hands out a writer only when all of them succeeded. Each picture is scaled into one
 * reused frame, while sound collects in a buffer until a codec frame is full; both then pass
 * through the same drain step, which moves finished packets into the container. Finishing empties
 * the buffer and the encoders before the trailer, which destruction alone does not write.
 */
#include "MediaWriter.h"

#include "FfmpegCalls.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace media {

namespace {

std::string avErrorText(const FfmpegCalls& lib, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    lib.av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

// Owns the FFmpeg objects of one writer. Opening may stop halfway, so the destructor has to cope
// with pointers that are still null.
struct MediaWriter::Impl {
    // FFmpeg, loaded with the first writer.
    const FfmpegCalls* lib = nullptr;
    MediaWriterSettings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVStream* videoStream = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* videoFrame = nullptr;
    AVFrame* audioFrame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // Mono samples not yet encoded; after a successful writeAudio() fewer than one codec frame
    // remain.
    std::vector<float> pendingAudio;
    // Timestamp of the next sound frame, in samples. It advances by whole codec frames, padding
    // included.
    std::int64_t audioSamplesWritten = 0;
    bool headerWritten = false;
    bool finished = false;
    double lastEncodeSeconds = 0;
    std::string error;

    ~Impl()
    {
        if (!lib)
            return;
        // The output handle is stored inside the context, so it is closed before the context is
        // freed. The streams have no release of their own because the context owns them.
        if (format && !(format->oformat->flags & AVFMT_NOFILE) && format->pb)
            lib->avio_closep(&format->pb);
        lib->avformat_free_context(format);
        lib->avcodec_free_context(&video);
        lib->avcodec_free_context(&audio);
        lib->av_frame_free(&videoFrame);
        lib->av_frame_free(&audioFrame);
        lib->av_packet_free(&packet);
        lib->sws_freeContext(scaler);
    }

    // Returns false so that callers can record the error and leave in one statement. A code of 0
    // means there is no FFmpeg text to add.
    bool fail(const std::string& what, int code = 0)
    {
        error = code ? what + ": " + avErrorText(*lib, code) : what;
        return false;
    }

    bool openVideo()
    {
        const AVCodec* codec = lib->avcodec_find_encoder(AV_CODEC_ID_H264);
        if (!codec)
            return fail("no H.264 encoder");
        videoStream = lib->avformat_new_stream(format, nullptr);
        video = lib->avcodec_alloc_context3(codec);
        if (!videoStream || !video)
            return fail("out of memory");
        video->width = settings.width;
        video->height = settings.height;
        // One tick is one frame, so a frame's index serves directly as its timestamp: at 20 frames
        // per second, index 40 is shown at 2 s.
        video->time_base = AVRational { 1, settings.framesPerSecond };
        video->framerate = AVRational { settings.framesPerSecond, 1 };
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->bit_rate = settings.videoBitRate;
        // A key frame comes at least every two seconds, 40 frames at 20 per second, which bounds
        // how long a viewer joining a stream waits for a picture.
        video->gop_size = settings.framesPerSecond * 2;
        // Without B-frames no picture waits for a later one, and packets leave in display order.
        video->max_b_frames = 0;
        // One encoding thread: the publisher's budget is one core.
        video->thread_count = 1;
        lib->av_opt_set(video->priv_data, "preset", settings.preset.c_str(), 0);
        if (settings.zeroLatency)
            lib->av_opt_set(video->priv_data, "tune", "zerolatency", 0);
        // Containers such as MP4 and FLV keep the codec's parameter sets once, outside the
        // packets. The encoder must know this before it is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int rc = lib->avcodec_open2(video, codec, nullptr); rc < 0)
            return fail("H.264 encoder", rc);
        // Copied only after the encoder is open, because opening it produces the extra data the
        // container header needs.
        lib->avcodec_parameters_from_context(videoStream->codecpar, video);
        // This is a wish: the muxer may pick another time base when the header is written, so
        // drain() converts each packet.
        videoStream->time_base = video->time_base;
        videoFrame = lib->av_frame_alloc();
        videoFrame->format = video->pix_fmt;
        videoFrame->width = video->width;
        videoFrame->height = video->height;
        if (int rc = lib->av_frame_get_buffer(videoFrame, 0); rc < 0)
            return fail("video frame", rc);
        return true;
    }

    bool openAudio()
    {
        const AVCodec* codec = lib->avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec)
            return fail("no AAC encoder");
        audioStream = lib->avformat_new_stream(format, nullptr);
        audio = lib->avcodec_alloc_context3(codec);
        if (!audioStream || !audio)
            return fail("out of memory");
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = settings.sampleRate;
        lib->av_channel_layout_default(&audio->ch_layout, 1);
        audio->bit_rate = settings.audioBitRate;
        audio->time_base = AVRational { 1, settings.sampleRate };
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int rc = lib->avcodec_open2(audio, codec, nullptr); rc < 0)
            return fail("AAC encoder", rc);
        lib->avcodec_parameters_from_context(audioStream->codecpar, audio);
        audioStream->time_base = audio->time_base;
        audioFrame = lib->av_frame_alloc();
        audioFrame->format = audio->sample_fmt;
        // A frame size of 0 means the encoder accepts any count, so 1024 is used to give the
        // buffer a definite length.
        audioFrame->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
        audioFrame->sample_rate = audio->sample_rate;
        lib->av_channel_layout_copy(&audioFrame->ch_layout, &audio->ch_layout);
        if (int rc = lib->av_frame_get_buffer(audioFrame, 0); rc < 0)
            return fail("audio frame", rc);
        return true;
    }

    bool open()
    {
        // A null name makes FFmpeg guess the container from the address.
        const char* name = settings.format.empty() ? nullptr : settings.format.c_str();
        if (int rc = lib->avformat_alloc_output_context2(&format, nullptr, name, settings.url.c_str());
            rc < 0 || !format)
            return fail("unknown container", rc);
        if (settings.shouldAbort) {
            // Set before avio_open2(), which is handed this callback, so that connecting can be
            // interrupted too. `this` stays valid because the Impl lives on the heap and only its
            // owning pointer moves.
            format->interrupt_callback.callback
                = [](void* self) -> int { return static_cast<Impl*>(self)->settings.shouldAbort() ? 1 : 0; };
            format->interrupt_callback.opaque = this;
        }
        // YUV420P stores colour at half size in both directions, so odd sizes such as 321x180 are
        // refused. The rate has to be positive before it becomes the denominator of a time base.
        if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2
            || settings.framesPerSecond <= 0)
            return fail("bad video size or rate");
        if (!openVideo() || (settings.audio && !openAudio()))
            return false;
        packet = lib->av_packet_alloc();
        if (!(format->oformat->flags & AVFMT_NOFILE)) {
            if (int rc = lib->avio_open2(
                    &format->pb, settings.url.c_str(), AVIO_FLAG_WRITE, &format->interrupt_callback, nullptr);
                rc < 0)
                return fail("cannot open the output", rc);
        }
        // Both streams must exist by now, since the header describes them.
        if (int rc = lib->avformat_write_header(format, nullptr); rc < 0)
            return fail("cannot write the header", rc);
        headerWritten = true;
        return true;
    }

    // Moves each packet the encoder has ready into the container. EAGAIN means it wants more input
    // and EOF that a flush is complete; both are the normal way out. The single packet is shared
    // by picture and sound, so it is emptied on each round.
    bool drain(AVCodecContext* codec, AVStream* stream)
    {
        for (;;) {
            int rc = lib->avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return true;
            if (rc < 0)
                return fail("encoding", rc);
            // Converts encoder ticks to container ticks: frame 3 at 1/20 s becomes 150 in a stream
            // that counts milliseconds.
            lib->av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            rc = lib->av_interleaved_write_frame(format, packet);
            lib->av_packet_unref(packet);
            if (rc < 0)
                return fail("writing", rc);
        }
    }

    bool encodeAudioFrame(int samples)
    {
        // The encoder may still hold a reference to the previous frame's data; this gives the
        // frame a fresh buffer in that case, so the samples below overwrite nothing in use.
        if (int rc = lib->av_frame_make_writable(audioFrame); rc < 0)
            return fail("audio frame", rc);
        // Never more than one codec frame: the rest stays for the next call.
        samples = std::min({ samples, audioFrame->nb_samples, static_cast<int>(pendingAudio.size()) });
        auto* out = reinterpret_cast<float*>(audioFrame->data[0]);
        std::copy(pendingAudio.begin(), pendingAudio.begin() + samples, out);
        std::fill(out + samples, out + audioFrame->nb_samples, 0.0f);
        pendingAudio.erase(pendingAudio.begin(), pendingAudio.begin() + samples);
        audioFrame->pts = audioSamplesWritten;
        audioSamplesWritten += audioFrame->nb_samples;
        if (int rc = lib->avcodec_send_frame(audio, audioFrame); rc < 0)
            return fail("encoding sound", rc);
        return drain(audio, audioStream);
    }
};

MediaWriter::MediaWriter(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{
}

MediaWriter::~MediaWriter() = default;

std::unique_ptr<MediaWriter> MediaWriter::open(const MediaWriterSettings& settings, std::string* error)
{
    std::string loadError;
    const FfmpegCalls* lib = FfmpegCalls::load(&loadError);
    if (!lib) {
        if (error)
            *error = loadError;
        return nullptr;
    }
    // Errors come back through `error`; FFmpeg's own lines stay quiet.
    lib->av_log_set_level(AV_LOG_QUIET);
    // Until it is handed to a writer this pointer is the sole owner, so a failed open releases
    // whatever was already created.
    auto impl = std::make_unique<Impl>();
    impl->lib = lib;
    impl->settings = settings;
    if (!impl->open()) {
        if (error)
            *error = impl->error;
        return nullptr;
    }
    return std::unique_ptr<MediaWriter>(new MediaWriter(std::move(impl)));
}

bool MediaWriter::writeVideo(const std::uint32_t* argb, int width, int height, std::int64_t index, int stride)
{
    auto& d = *impl_;
    if (d.finished || !argb || width <= 0 || height <= 0)
        return d.fail("nothing to write");
    const auto start = std::chrono::steady_clock::now();
    // Returns the same scaler while the sizes stay the same and replaces it when the source size
    // changes. On a little-endian machine an ARGB32 value lies in memory as B, G, R, A, hence the
    // BGRA format.
    d.scaler = d.lib->sws_getCachedContext(d.scaler, width, height, AV_PIX_FMT_BGRA, d.video->width, d.video->height,
        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler)
        return d.fail("no scaler for that size");
    if (int rc = d.lib->av_frame_make_writable(d.videoFrame); rc < 0)
        return d.fail("video frame", rc);
    const std::uint8_t* planes[1] = { reinterpret_cast<const std::uint8_t*>(argb) };
    // The scaler wants bytes: a 320-pixel part of a picture 1280 pixels wide has a stride of 1280
    // * 4 = 5120.
    const int strides[1] = { (stride > 0 ? stride : width) * 4 };
    d.lib->sws_scale(d.scaler, planes, strides, 0, height, d.videoFrame->data, d.videoFrame->linesize);
    // Indexes must rise from call to call, as they are the timestamps.
    d.videoFrame->pts = index;
    if (int rc = d.lib->avcodec_send_frame(d.video, d.videoFrame); rc < 0)
        return d.fail("encoding video", rc);
    const bool ok = d.drain(d.video, d.videoStream);
    // The time includes writing the packets out, so a slow output shows up here. A call that fails
    // before this point leaves the earlier value.
    d.lastEncodeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok;
}

bool MediaWriter::writeAudio(const float* samples, int count)
{
    auto& d = *impl_;
    if (d.finished || !d.audio)
        return d.fail("no sound track");
    d.pendingAudio.insert(d.pendingAudio.end(), samples, samples + count);
    // With 1024-sample frames, 2205 new samples give two frames and leave 157 for the next call.
    while (static_cast<int>(d.pendingAudio.size()) >= d.audioFrame->nb_samples) {
        if (!d.encodeAudioFrame(d.audioFrame->nb_samples))
            return false;
    }
    return true;
}

bool MediaWriter::finish()
{
    auto& d = *impl_;
    if (d.finished)
        return d.fail("already finished");
    // Set before flushing, so a finish that fails cannot be run a second time.
    d.finished = true;
    bool ok = true;
    // What is left of the sound goes out in codec-sized frames, the last one padded with silence.
    while (d.audio && !d.pendingAudio.empty() && ok)
        ok = d.encodeAudioFrame(static_cast<int>(d.pendingAudio.size())) && ok;
    // A null frame tells the encoder that no more input comes; drain() then collects what it still
    // holds until EOF.
    if (d.lib->avcodec_send_frame(d.video, nullptr) >= 0)
        ok = d.drain(d.video, d.videoStream) && ok;
    if (d.audio && d.lib->avcodec_send_frame(d.audio, nullptr) >= 0)
        ok = d.drain(d.audio, d.audioStream) && ok;
    // Runs even after an earlier failure, whose false result is kept. The header it relies on
    // exists, because open() returns no writer without one.
    if (int rc = d.lib->av_write_trailer(d.format); rc < 0)
        ok = d.fail("writing the trailer", rc);
    return ok;
}

const MediaWriterSettings& MediaWriter::settings() const
{
    return impl_->settings;
}

double MediaWriter::lastVideoEncodeSeconds() const
{
    return impl_->lastEncodeSeconds;
}

std::string MediaWriter::lastError() const
{
    // Nothing clears the text, so it may describe a failure from before the last successful call.
    return impl_->error;
}

bool writeTestClip(const std::string& path, double seconds, int width, int height, int framesPerSecond, bool audio)
{
    MediaWriterSettings settings;
    settings.url = path;
    settings.width = width;
    settings.height = height;
    settings.framesPerSecond = framesPerSecond;
    settings.videoBitRate = 400'000;
    settings.preset = "ultrafast";
    settings.audio = audio;
    auto writer = MediaWriter::open(settings);
    if (!writer)
        return false;
    // White, yellow, cyan, green, magenta, red, blue and black, each an eighth of the width. At
    // width 320 a bar is 40 pixels: x = 38 is white in frame 0 (38 * 8 / 320 = 0) and yellow in
    // frame 1 (42 * 8 / 320 = 1).
    static constexpr std::uint32_t kBars[]
        = { 0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000 };
    // At least one frame is written: 0.01 s at 20 per second rounds to 0 and becomes 1.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * framesPerSecond)));
    const int samplesPerFrame = settings.sampleRate / framesPerSecond;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::vector<float> tone(samplesPerFrame);
    // Runs on across frames, so the sine wave continues without a jump where one block meets the
    // next.
    std::int64_t sample = 0;
    for (int f = 0; f < frames; ++f) {
        // The bars slide one step a frame, so each frame differs from the last.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y) * width + x] = kBars[((x + f * 4) * 8 / width) % 8];
        if (!writer->writeVideo(pixels.data(), width, height, f))
            return false;
        // Sound follows each picture at once, which keeps the two tracks close in time and the
        // muxer's interleaving queue short.
        if (audio) {
            for (auto& s : tone)
                s = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * sample++ / settings.sampleRate));
            if (!writer->writeAudio(tone.data(), samplesPerFrame))
                return false;
        }
    }
    return writer->finish();
}

} // namespace media
