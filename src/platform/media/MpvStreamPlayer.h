#pragma once

#include "StreamPlayer.h"

#include <memory>

namespace media {

// The streaming player over libmpv: HTTP, HLS and RTMP addresses and local
// files. mpv's software renderer draws each new frame into the player's view
// at the view's pixel size, so the picture shows in the window and offscreen
// alike. mpv's events reach the main run loop, where they become the
// player's notifications, each posted with the player as sender.
class MpvStreamPlayer final : public StreamPlayer {
public:
    struct Options {
        // Off in tests and headless runs: sound goes nowhere.
        bool audio = true;
    };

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
