#pragma once

#include "StreamPlayer.h"

#include <string>
#include <vector>

namespace os {
class NotificationCenter;
}

namespace media {

// A player without sound for tests and headless runs: it keeps the state a
// real player would and posts its notifications when the script says the
// content was prepared, a seek finished, playback ended or failed.
class ScriptedStreamPlayer final : public StreamPlayer {
public:
    ScriptedStreamPlayer();

    void setContentURL(const std::string& url) override { url_ = url; }
    std::string contentURL() const override { return url_; }
    void setScalingMode(ScalingMode mode) override { scalingMode_ = mode; }
    void setShouldAutoplay(bool autoplay) override { autoplay_ = autoplay; }
    void setAudioEnhancementEnabled(bool enabled) override { enhancement_ = enabled; }
    void prepareToPlay() override;
    void play() override;
    void pause() override;
    void stop() override;
    void setCurrentPlaybackTime(double seconds) override;
    double currentPlaybackTime() const override { return position_; }
    double duration() const override { return duration_; }
    PlaybackState playbackState() const override { return state_; }
    double playableDuration() const override { return playable_; }
    void setVolume(float volume) override { volume_ = volume; }
    float volume() const override { return volume_; }
    std::shared_ptr<ui::View> view() override;

    // The script.
    void finishPreparing(double duration);
    void finishSeek();
    void finishPlaying();
    void fail();
    void reportBitrate(int bitsPerSecond);
    void reportBuffered(int percent);
    void stall();
    // Moves the playing position and what is buffered ahead of it.
    void advanceTo(double position, double playable);

    // What the player was asked to do, for checks ("prepare", "play", "pause", "stop", "seek").
    const std::vector<std::string>& calls() const { return calls_; }
    ScalingMode scalingMode() const { return scalingMode_; }
    bool shouldAutoplay() const { return autoplay_; }
    bool audioEnhancementEnabled() const { return enhancement_; }
    bool isPreparing() const { return preparing_; }

private:
    void notify(const char* name, int value = 0);

    os::NotificationCenter& centre_;
    std::string url_;
    ScalingMode scalingMode_ = ScalingMode::None;
    bool autoplay_ = false;
    bool enhancement_ = false;
    bool preparing_ = false;
    bool prepared_ = false;
    double duration_ = 0;
    double position_ = 0;
    double playable_ = 0;
    float volume_ = 1;
    std::shared_ptr<ui::View> view_;
    PlaybackState state_ = PlaybackState::Stopped;
    std::vector<std::string> calls_;
};

} // namespace media
