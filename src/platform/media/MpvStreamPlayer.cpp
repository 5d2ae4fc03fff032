#include "MpvStreamPlayer.h"

#include "MpvCalls.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolkit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace media {

namespace {

enum PropertyReply : std::uint64_t { kPausedForCache = 1, kBufferingState = 2, kVideoBitrate = 3 };

// The largest picture the software renderer draws (a full-screen 720p view).
constexpr int kMaxRenderWidth = 1920;
constexpr int kMaxRenderHeight = 1080;

// What a local file may be read as: the containers of recordings, voice
// messages and videos, never a list of other addresses (M3U, HLS, an EDL,
// a concat list) that would have the player open what the file names.
constexpr const char* kFileFormats
    = "mov,mp3,aac,wav,w64,amr,amrnb,amrwb,caf,aiff,flac,ogg,matroska,flv,mpegts,avi,m4v";
// A stream the app asked for may also be a live list (HLS) or a broadcast
// (FLV over RTMP); what a list names is fetched over the web's own protocols only.
constexpr const char* kStreamFormats
    = "mov,mp3,aac,wav,w64,amr,amrnb,amrwb,caf,aiff,flac,ogg,matroska,flv,live_flv,mpegts,avi,m4v,hls";
constexpr const char* kStreamProtocols = "http,https,tls,tcp,crypto";

// A picture's turn from the track's display matrix, in quarter turns
// clockwise: a phone writes 90 or 270 for portrait video and 180 for video
// held upside down. Other angles (a skewed or flipped matrix) take the
// nearest quarter, so a picture is never drawn at an angle.
int quarterTurns(std::int64_t degrees)
{
    const std::int64_t normal = ((degrees % 360) + 360) % 360;
    return static_cast<int>(((normal + 44) / 90) % 4);
}

// Turns a picture drawn `width` x `height` by `turns` quarter turns clockwise.
std::vector<std::uint32_t> turned(const std::vector<std::uint32_t>& pixels, int width, int height, int turns)
{
    std::vector<std::uint32_t> out(pixels.size());
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    if (turns == 2) {
        std::copy(pixels.rbegin(), pixels.rend(), out.begin());
        return out;
    }
    // The turned picture is `height` wide and `width` high.
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint32_t* row = pixels.data() + y * w;
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t to = turns == 1 ? x * h + (h - 1 - y) : (w - 1 - x) * h + y;
            out[to] = row[x];
        }
    }
    return out;
}

} // namespace

struct MpvStreamPlayer::Impl : std::enable_shared_from_this<Impl> {
    // What mpv's threads may touch: the loop to post to and who to post for.
    struct Bridge {
        os::RunLoop* loop = nullptr;
        std::weak_ptr<Impl> impl;
        std::atomic<bool> eventsPending { false };
        std::atomic<bool> framePending { false };
    };

    const StreamPlayer* owner = nullptr;
    os::NotificationCenter& centre = os::Environment::current().notificationCenter();
    // libmpv, loaded with the first player; null when its module cannot load.
    const MpvCalls* lib = nullptr;
    mpv_handle* mpv = nullptr;
    mpv_render_context* render = nullptr;
    std::unique_ptr<Bridge> bridge;
    std::shared_ptr<ui::ImageView> view = std::make_shared<ui::ImageView>();
    std::string url;
    bool autoplay = false;
    bool loading = false;
    bool prepared = false;
    bool seekPending = false;
    bool stalled = false;
    bool pausedForCache = false;
    bool live = false;
    double prepareLimit = 20;
    double stallLimit = 10;
    // Bumped by every load and stop, so the checks of an earlier load end.
    std::uint64_t generation = 0;
    double lastPosition = -1;
    double stuckSeconds = 0;
    // A check of the position is due: it runs while the picture plays (a
    // paused or stopped player has nothing to watch and wakes nothing).
    bool watching = false;
    std::uint64_t watchedLoad = 0;
    int lastBitrate = -1;
    int lastBuffered = -1;
    std::int64_t currentEntry = -1;
    PlaybackState state = PlaybackState::Stopped;
    int framesRendered = 0;
    // Quarter turns clockwise the content's picture is shown at.
    int turns = 0;
    float volume = 1;
    std::vector<std::uint32_t> pixels;

    ~Impl()
    {
        if (render)
            lib->mpv_render_context_free(render);
        if (mpv)
            lib->mpv_terminate_destroy(mpv);
    }

    void start(const Options& options)
    {
        bridge = std::make_unique<Bridge>();
        bridge->loop = &os::Environment::current().runLoop();
        bridge->impl = weak_from_this();
        prepareLimit = options.prepareLimitSeconds;
        stallLimit = options.stallLimitSeconds;
        view->setContentMode(ui::ContentMode::ScaleAspectFit);
        view->setBackgroundColor(ui::Color::black());
        std::string error;
        lib = MpvCalls::load(&error);
        if (!lib) {
            // Without mpv the player fails every load, as with a bad address.
            os::Environment::current().log().warning("stream player: " + error);
            return;
        }
        mpv = lib->mpv_create();
        if (!mpv)
            return;
        // A player inside the app: no user configuration, scripts, key
        // bindings or terminal; only the addresses the player accepts.
        const std::pair<const char*, const char*> settings[] = {
            { "config", "no" },
            { "terminal", "no" },
            { "input-default-bindings", "no" },
            { "load-scripts", "no" },
            { "ytdl", "no" },
            { "osc", "no" },
            { "idle", "yes" },
            { "keep-open", "no" },
            { "hwdec", "no" },
            { "vo", "libmpv" },
            { "ao", options.audio ? "auto" : "null" },
            { "audio-fallback-to-null", "yes" },
            { "network-timeout", "15" },
            { "cache", "auto" },
            // A stream read that hears nothing for 15 s fails (RTMP reads
            // have no time-out of their own).
            { "stream-lavf-o", "rw_timeout=15000000" },
            // The renderer does not turn pictures: mpv's own turn would
            // crop the frame by the turned size. The player turns them.
            { "video-rotate", "no" },
            // Only libavformat reads content, so no file becomes a playlist,
            // an EDL or a directory listing; nothing beside a file (its
            // subtitles, sound, cover) is opened with it.
            { "demuxer", "lavf" },
            { "load-unsafe-playlists", "no" },
            { "sub-auto", "no" },
            { "audio-file-auto", "no" },
            { "cover-art-auto", "no" },
            { "ordered-chapters", "no" },
        };
        for (const auto& [name, value] : settings)
            lib->mpv_set_option_string(mpv, name, value);
        if (lib->mpv_initialize(mpv) < 0) {
            lib->mpv_terminate_destroy(mpv);
            mpv = nullptr;
            return;
        }
        lib->mpv_observe_property(mpv, kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
        lib->mpv_observe_property(mpv, kBufferingState, "cache-buffering-state", MPV_FORMAT_INT64);
        lib->mpv_observe_property(mpv, kVideoBitrate, "video-bitrate", MPV_FORMAT_DOUBLE);
        lib->mpv_set_wakeup_callback(mpv, &Impl::onWakeup, bridge.get());

        char apiType[] = MPV_RENDER_API_TYPE_SW;
        mpv_render_param params[] = { { MPV_RENDER_PARAM_API_TYPE, apiType }, { MPV_RENDER_PARAM_INVALID, nullptr } };
        if (lib->mpv_render_context_create(&render, mpv, params) < 0) {
            render = nullptr;
            return;
        }
        lib->mpv_render_context_set_update_callback(render, &Impl::onFrame, bridge.get());
    }

    // mpv's threads: only post to the main loop, once per batch.
    static void onWakeup(void* context)
    {
        auto* b = static_cast<Bridge*>(context);
        if (b->eventsPending.exchange(true))
            return;
        // What the events change on screen, their observers ask for.
        b->loop->post([weak = b->impl] {
            if (auto self = weak.lock()) {
                self->bridge->eventsPending = false;
                ui::Toolkit::runTold([&] { self->drainEvents(); });
            }
        });
    }

    static void onFrame(void* context)
    {
        auto* b = static_cast<Bridge*>(context);
        if (b->framePending.exchange(true))
            return;
        // A new frame asks for the picture's own rectangle; none asks for nothing.
        b->loop->post([weak = b->impl] {
            if (auto self = weak.lock()) {
                self->bridge->framePending = false;
                ui::Toolkit::runTold([&] { self->drawFrame(); });
            }
        });
    }

    void notify(const char* name, std::any object = {}) { centre.post(name, owner, std::move(object)); }

    double doubleProperty(const char* name) const
    {
        double value = 0;
        if (!mpv || lib->mpv_get_property(mpv, name, MPV_FORMAT_DOUBLE, &value) < 0 || !std::isfinite(value))
            return 0;
        return value;
    }

    void setPaused(bool paused)
    {
        int flag = paused ? 1 : 0;
        lib->mpv_set_property(mpv, "pause", MPV_FORMAT_FLAG, &flag);
    }

    void drainEvents()
    {
        // The weak reference keeps this alive while observers run, even
        // when one of them lets the player go.
        auto keep = shared_from_this();
        while (mpv) {
            mpv_event* event = lib->mpv_wait_event(mpv, 0);
            if (event->event_id == MPV_EVENT_NONE)
                break;
            handle(*event);
        }
    }

    void handle(const mpv_event& event)
    {
        switch (event.event_id) {
        case MPV_EVENT_START_FILE:
            currentEntry = static_cast<mpv_event_start_file*>(event.data)->playlist_entry_id;
            break;
        case MPV_EVENT_VIDEO_RECONFIG:
            readTurns();
            break;
        case MPV_EVENT_FILE_LOADED:
            if (!loading)
                break;
            readTurns();
            loading = false;
            prepared = true;
            state = autoplay ? PlaybackState::Playing : PlaybackState::Paused;
            live = live || (url.front() != '/' && !flagProperty("seekable"));
            watchProgress(generation);
            notify(kPreparedNotification);
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            if (seekPending) {
                seekPending = false;
                notify(kSeekCompleteNotification);
            }
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<mpv_event_end_file*>(event.data);
            if (end->playlist_entry_id != currentEntry || (!loading && !prepared))
                break;
            if (end->reason == MPV_END_FILE_REASON_EOF) {
                const bool wasPrepared = prepared;
                resetState();
                notify(wasPrepared ? kFinishedNotification : kFailedNotification);
            } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
                resetState();
                notify(kFailedNotification);
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE:
            handleProperty(event.reply_userdata, *static_cast<mpv_event_property*>(event.data));
            break;
        default:
            break;
        }
    }

    void handleProperty(std::uint64_t reply, const mpv_event_property& property)
    {
        if (!property.data || (!prepared && !loading))
            return;
        switch (reply) {
        case kPausedForCache: {
            pausedForCache = *static_cast<int*>(property.data) != 0;
            if (pausedForCache && !stalled && prepared)
                notify(kStalledNotification);
            stalled = pausedForCache;
            break;
        }
        case kBufferingState: {
            const int percent
                = static_cast<int>(std::clamp<std::int64_t>(*static_cast<std::int64_t*>(property.data), 0, 100));
            if (percent != lastBuffered) {
                lastBuffered = percent;
                notify(kBufferedPercentNotification, percent);
            }
            break;
        }
        case kVideoBitrate: {
            const int bitrate = static_cast<int>(*static_cast<double*>(property.data));
            if (bitrate > 0 && bitrate != lastBitrate) {
                lastBitrate = bitrate;
                notify(kNetworkBitrateNotification, bitrate);
            }
            break;
        }
        default:
            break;
        }
    }

    void readTurns()
    {
        std::int64_t degrees = 0;
        if (!mpv || lib->mpv_get_property(mpv, "current-tracks/video/demux-rotation", MPV_FORMAT_INT64, &degrees) < 0)
            degrees = 0;
        turns = quarterTurns(degrees);
    }

    bool flagProperty(const char* name) const
    {
        int value = 0;
        return mpv && lib->mpv_get_property(mpv, name, MPV_FORMAT_FLAG, &value) >= 0 && value != 0;
    }

    // A local file is read as one recording and opens nothing else; a stream
    // address may be a live list whose parts come over the web only.
    void limitReading()
    {
        const bool file = url.front() == '/';
        const std::string options = std::string("format_whitelist=[") + (file ? kFileFormats : kStreamFormats)
            + "],protocol_whitelist=[" + (file ? "file" : kStreamProtocols) + "]";
        lib->mpv_set_property_string(mpv, "demuxer-lavf-o", options.c_str());
    }

    // Content that has not loaded by the limit fails.
    void limitLoading(std::uint64_t load)
    {
        bridge->loop->schedule(prepareLimit, os::bindWeak(this, [load](Impl& self) {
            if (self.generation != load || !self.loading)
                return;
            self.end(kFailedNotification);
        }));
    }

    // Once a second while it plays: playback that does not move on while it
    // should is a stall; past the limit it ends. A paused or stopped player
    // has nothing to watch and wakes nothing; play() starts the watch afresh.
    void watchProgress(std::uint64_t load)
    {
        lastPosition = doubleProperty("time-pos");
        stuckSeconds = 0;
        scheduleCheck(load);
    }

    void scheduleCheck(std::uint64_t load)
    {
        if (watching && watchedLoad == load)
            return;
        watching = true;
        watchedLoad = load;
        bridge->loop->schedule(1.0, os::bindWeak(this, [load](Impl& self) {
            if (self.watchedLoad == load)
                self.watching = false;
            if (self.generation == load && self.prepared)
                ui::Toolkit::runTold([&] { self.checkProgress(load); });
        }));
    }

    void checkProgress(std::uint64_t load)
    {
        const double position = doubleProperty("time-pos");
        const bool moving = position > lastPosition + 0.01 && !pausedForCache;
        if (state != PlaybackState::Playing)
            return;
        if (seekPending || moving) {
            lastPosition = position;
            stuckSeconds = 0;
            if (moving)
                stalled = false;
        } else {
            stuckSeconds += 1;
            if (stuckSeconds >= kStallNoticeSeconds && !stalled) {
                stalled = true;
                notify(kStalledNotification);
            }
            if (stuckSeconds >= stallLimit) {
                // A broadcast that stopped ends; a recording that stops coming failed.
                end(live ? kFinishedNotification : kFailedNotification);
                return;
            }
        }
        scheduleCheck(load);
    }

    // Unloads what plays without waiting for it: a stream stuck in a read
    // must not hold the main loop while mpv lets it go.
    void unload()
    {
        if (!mpv)
            return;
        const char* args[] = { "stop", nullptr };
        lib->mpv_command_async(mpv, 0, args);
    }

    void end(const char* notice)
    {
        unload();
        resetState();
        notify(notice);
    }

    void resetState()
    {
        ++generation;
        loading = false;
        prepared = false;
        seekPending = false;
        stalled = false;
        pausedForCache = false;
        lastBitrate = -1;
        lastBuffered = -1;
        state = PlaybackState::Stopped;
    }

    void drawFrame()
    {
        if (!render || !(lib->mpv_render_context_update(render) & MPV_RENDER_UPDATE_FRAME))
            return;
        // Drawn at the view's own pixel size, so nothing is scaled up later;
        // a view without a size yet takes the video's.
        const double scale = ui::Screen::scale();
        int width = static_cast<int>(std::lround(view->bounds().size.width * scale));
        int height = static_cast<int>(std::lround(view->bounds().size.height * scale));
        const bool sideways = turns % 2 == 1;
        if (width <= 0 || height <= 0) {
            std::int64_t w = 0, h = 0;
            lib->mpv_get_property(mpv, "dwidth", MPV_FORMAT_INT64, &w);
            lib->mpv_get_property(mpv, "dheight", MPV_FORMAT_INT64, &h);
            width = static_cast<int>(std::clamp<std::int64_t>(sideways ? h : w, 0, kMaxRenderWidth));
            height = static_cast<int>(std::clamp<std::int64_t>(sideways ? w : h, 0, kMaxRenderWidth));
        }
        width = std::min(width, kMaxRenderWidth);
        height = std::min(height, kMaxRenderHeight);
        if (width <= 0 || height <= 0)
            return;
        // mpv draws the picture as it was coded, into the view turned back;
        // the picture is turned upright here.
        const int drawWidth = sideways ? height : width;
        const int drawHeight = sideways ? width : height;
        pixels.assign(static_cast<std::size_t>(drawWidth) * drawHeight, 0);
        int size[2] = { drawWidth, drawHeight };
        char format[] = "bgr0";
        std::size_t stride = static_cast<std::size_t>(drawWidth) * 4;
        // Drawing never waits for the frame's display time: that wait would
        // hold the main loop (a live stream's next frame may be far off).
        int blockForTargetTime = 0;
        mpv_render_param params[] = {
            { MPV_RENDER_PARAM_SW_SIZE, size },
            { MPV_RENDER_PARAM_SW_FORMAT, format },
            { MPV_RENDER_PARAM_SW_STRIDE, &stride },
            { MPV_RENDER_PARAM_SW_POINTER, pixels.data() },
            { MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime },
            { MPV_RENDER_PARAM_INVALID, nullptr },
        };
        if (lib->mpv_render_context_render(render, params) < 0)
            return;
        for (auto& p : pixels)
            p |= 0xFF000000u;
        if (turns != 0)
            pixels = turned(pixels, drawWidth, drawHeight, turns);
        const bool fitsView = view->bounds().size.width > 0;
        view->setImage(ui::Image::create(width, height, fitsView ? scale : 1.0, std::move(pixels)));
        pixels = {};
        ++framesRendered;
    }
};

MpvStreamPlayer::MpvStreamPlayer()
    : MpvStreamPlayer(Options {})
{
}

MpvStreamPlayer::MpvStreamPlayer(Options options)
    : impl_(std::make_shared<Impl>())
{
    impl_->owner = this;
    impl_->start(options);
}

MpvStreamPlayer::~MpvStreamPlayer() = default;

bool MpvStreamPlayer::isPlayableAddress(const std::string& url)
{
    for (const char* scheme : { "http://", "https://", "rtmp://", "rtmps://" })
        if (url.rfind(scheme, 0) == 0)
            return url.size() > std::char_traits<char>::length(scheme);
    return url.size() > 1 && url.front() == '/';
}

void MpvStreamPlayer::setContentURL(const std::string& url)
{
    impl_->url = url;
}

std::string MpvStreamPlayer::contentURL() const
{
    return impl_->url;
}

void MpvStreamPlayer::setScalingMode(ScalingMode mode)
{
    // mpv letterboxes the picture inside the size it draws; the view shows
    // that picture whole or cropped.
    impl_->view->setContentMode(
        mode == ScalingMode::Cover ? ui::ContentMode::ScaleAspectFill : ui::ContentMode::ScaleToFill);
    const char* keepAspect = mode == ScalingMode::Stretch ? "no" : "yes";
    if (impl_->mpv)
        impl_->lib->mpv_set_property_string(impl_->mpv, "keepaspect", keepAspect);
}

void MpvStreamPlayer::setShouldAutoplay(bool autoplay)
{
    impl_->autoplay = autoplay;
}

void MpvStreamPlayer::setAudioEnhancementEnabled(bool)
{
}

void MpvStreamPlayer::prepareToPlay()
{
    auto& d = *impl_;
    d.resetState();
    if (!d.mpv || !isPlayableAddress(d.url)) {
        // Reported like any load failure: on the main loop, after the caller returns.
        os::Environment::current().runLoop().post([weak = d.weak_from_this()] {
            if (auto self = weak.lock())
                self->notify(kFailedNotification);
        });
        return;
    }
    d.loading = true;
    d.live = StreamPlayer::isLiveStream();
    d.turns = 0;
    d.setPaused(!d.autoplay);
    d.limitReading();
    const char* args[] = { "loadfile", d.url.c_str(), "replace", nullptr };
    if (d.lib->mpv_command(d.mpv, args) < 0) {
        d.resetState();
        d.notify(kFailedNotification);
        return;
    }
    d.limitLoading(d.generation);
}

void MpvStreamPlayer::play()
{
    auto& d = *impl_;
    if (d.prepared) {
        d.setPaused(false);
        d.state = PlaybackState::Playing;
        if (!d.watching || d.watchedLoad != d.generation)
            d.watchProgress(d.generation);
        return;
    }
    if (!d.loading) {
        d.autoplay = true;
        prepareToPlay();
    }
}

void MpvStreamPlayer::pause()
{
    auto& d = *impl_;
    if (d.state != PlaybackState::Playing)
        return;
    d.setPaused(true);
    d.state = PlaybackState::Paused;
}

void MpvStreamPlayer::stop()
{
    auto& d = *impl_;
    if (d.loading || d.prepared)
        d.unload();
    d.resetState();
}

void MpvStreamPlayer::setCurrentPlaybackTime(double seconds)
{
    auto& d = *impl_;
    if (!d.prepared)
        return;
    const std::string target = std::to_string(std::max(0.0, seconds));
    const char* args[] = { "seek", target.c_str(), "absolute+exact", nullptr };
    if (d.lib->mpv_command(d.mpv, args) >= 0)
        d.seekPending = true;
}

double MpvStreamPlayer::currentPlaybackTime() const
{
    return impl_->prepared ? impl_->doubleProperty("time-pos") : 0;
}

double MpvStreamPlayer::duration() const
{
    return impl_->prepared && !impl_->live ? impl_->doubleProperty("duration") : 0;
}

bool MpvStreamPlayer::isLiveStream() const
{
    return impl_->live || StreamPlayer::isLiveStream();
}

PlaybackState MpvStreamPlayer::playbackState() const
{
    return impl_->state;
}

double MpvStreamPlayer::playableDuration() const
{
    const auto& d = *impl_;
    if (!d.prepared || d.live)
        return 0;
    const double total = duration();
    if (d.url.front() == '/')
        return total;
    const double ahead = currentPlaybackTime() + d.doubleProperty("demuxer-cache-duration");
    return total > 0 ? std::min(total, ahead) : ahead;
}

void MpvStreamPlayer::setVolume(float volume)
{
    auto& d = *impl_;
    d.volume = std::clamp(volume, 0.0f, 1.0f);
    if (!d.mpv)
        return;
    // mpv keeps the volume across loads, so a muted loop stays muted.
    double percent = d.volume * 100.0;
    d.lib->mpv_set_property(d.mpv, "volume", MPV_FORMAT_DOUBLE, &percent);
}

float MpvStreamPlayer::volume() const
{
    return impl_->volume;
}

std::shared_ptr<ui::View> MpvStreamPlayer::view()
{
    return impl_->view;
}

int MpvStreamPlayer::renderedFrameCount() const
{
    return impl_->framesRendered;
}

} // namespace media
