#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
}

namespace media {

// The codes a streaming player reports for its playback state.
enum class PlaybackState { Playing = 1, Paused = 2, Stopped = 3, Interrupted = 4 };

// How a picture fills the player's view.
enum class ScalingMode { None = 0, Fit = 1, Cover = 2, Stretch = 3 };

// A player of one network or local audio or video address. It tells of its
// progress through notifications posted with itself as the sender, always on
// the main run loop; the notification's object is an int (bit rate, buffered
// percentage) where the name says so. A player never waits without end:
// content that does not load in time fails, and playback that stalls for
// long ends (a live stream whose broadcast stopped: "finished"; a recording:
// "failed").
class StreamPlayer {
public:
    static constexpr const char* kPreparedNotification = "media.StreamPlayer.prepared";
    static constexpr const char* kSeekCompleteNotification = "media.StreamPlayer.seekComplete";
    static constexpr const char* kNetworkBitrateNotification = "media.StreamPlayer.networkBitrate";
    static constexpr const char* kBufferedPercentNotification = "media.StreamPlayer.bufferedPercent";
    static constexpr const char* kFinishedNotification = "media.StreamPlayer.finished";
    static constexpr const char* kFailedNotification = "media.StreamPlayer.failed";
    // Playback waits for the network (the phone's playback-stalled notice).
    static constexpr const char* kStalledNotification = "media.StreamPlayer.stalled";

    virtual ~StreamPlayer() = default;

    virtual void setContentURL(const std::string& url) = 0;
    virtual std::string contentURL() const = 0;
    virtual void setScalingMode(ScalingMode mode) = 0;
    virtual void setShouldAutoplay(bool autoplay) = 0;
    // Audio enhancement of the output (the phone's Dolby switch).
    virtual void setAudioEnhancementEnabled(bool enabled) = 0;
    // Loads the content; "prepared" follows, and playback starts when autoplay is on.
    virtual void prepareToPlay() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Seeks to a position in seconds; "seek complete" follows.
    virtual void setCurrentPlaybackTime(double seconds) = 0;
    virtual double currentPlaybackTime() const = 0;
    // 0 until the content is prepared, and always for a live stream (it has
    // no end to measure to).
    virtual double duration() const = 0;
    virtual PlaybackState playbackState() const = 0;
    // Seconds that can play without waiting for the network.
    virtual double playableDuration() const { return duration(); }
    // Output volume from 0 (silent) to 1; it holds for every later address.
    virtual void setVolume(float volume) { }
    virtual float volume() const { return 1; }
    // Whether the content is a live stream (a broadcast) rather than a
    // recording: RTMP addresses are; a player may learn it of others too.
    virtual bool isLiveStream() const;
    // The view that shows the picture; nullptr for a player of sound only.
    virtual std::shared_ptr<ui::View> view() { return nullptr; }

    // A new player from the backend installed in the environment (libmpv in
    // the app, the scripted player otherwise).
    static std::shared_ptr<StreamPlayer> create();
    static void setFactory(std::function<std::shared_ptr<StreamPlayer>()> factory);
};

} // namespace media
