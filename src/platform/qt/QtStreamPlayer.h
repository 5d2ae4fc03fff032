#pragma once

#include "platform/media/StreamPlayer.h"

#include <memory>

namespace qtbackend {

// The streaming player on the desktop: Qt Multimedia's media player with the
// default audio output. Lives on the Qt main thread.
class QtStreamPlayer final : public media::StreamPlayer {
public:
    QtStreamPlayer();
    ~QtStreamPlayer() override;

    void setContentURL(const std::string& url) override;
    std::string contentURL() const override;
    void setScalingMode(media::ScalingMode mode) override;
    void setShouldAutoplay(bool autoplay) override;
    void setAudioEnhancementEnabled(bool enabled) override;
    void prepareToPlay() override;
    void play() override;
    void pause() override;
    void stop() override;
    void setCurrentPlaybackTime(double seconds) override;
    double currentPlaybackTime() const override;
    double duration() const override;
    media::PlaybackState playbackState() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace qtbackend
