#pragma once

#include "StreamPlayer.h"

#include <memory>

namespace media {

// The streaming player over libmpv: HTTP, HLS and RTMP addresses and local
// files. A stream that cannot seek (RTMP, a live HLS list) is live: it
// reports no duration, and it finishes when it stalls past the limit (its
// broadcast ended). Both limits run on the environment's run loop. mpv's software renderer draws each new frame into
// the player's view at the view's pixel size, so the picture shows in the window and offscreen alike. mpv's events
// reach the main run loop, where they become the player's notifications, each posted with the player as sender.
class MpvStreamPlayer final : public StreamPlayer {
public:
    struct Options {
        // Off in tests and headless runs: sound goes nowhere.
        bool audio = true;
        // Content that has not loaded after this long fails.
        double prepareLimitSeconds = 20;
        // Playback that has not moved on for this long ends: a broadcast
        // that stopped never sends more.
        double stallLimitSeconds = 10;
    };
    // Playback that has not moved on for this long is reported as stalled.
    static constexpr double kStallNoticeSeconds = 2;

    MpvStreamPlayer();
    explicit MpvStreamPlayer(Options options);
    ~MpvStreamPlayer() override;

    void setContentURL(const std::string& url) override;
    std::string contentURL() const override;
    void setScalingMode(ScalingMode mode) override;
    void setShouldAutoplay(bool autoplay) override;
    void setAudioEnhancementEnabled(bool enabled) override;
    void prepareToPlay() override;
    void play() override;
    void pause() override;
    void stop() override;
    void setCurrentPlaybackTime(double seconds) override;
    double currentPlaybackTime() const override;
    double duration() const override;
    bool isLiveStream() const override;
    PlaybackState playbackState() const override;
    double playableDuration() const override;
    void setVolume(float volume) override;
    float volume() const override;
    std::shared_ptr<ui::View> view() override;

    // Frames drawn into the view since the player was made.
    int renderedFrameCount() const;
    // Whether `url` is something this player opens: http, https, rtmp or
    // rtmps addresses and absolute local paths. Anything else fails at once.
    static bool isPlayableAddress(const std::string& url);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace media
