#pragma once

#include "platform/os/NotificationCenter.h"

#include <memory>
#include <string>
#include <vector>

class ORVAudioPlayerDelegate;

namespace media {
class StreamPlayer;
}

// Plays one audio address at a time through the platform's streaming player
// and reports its progress to one delegate. Reached through the class
// operations, which act on the one instance; it hears only its own player.
class ORVAudioPlayer : public std::enable_shared_from_this<ORVAudioPlayer> {
public:
    ORVAudioPlayer();
    ~ORVAudioPlayer();
    ORVAudioPlayer(const ORVAudioPlayer&) = delete;
    ORVAudioPlayer& operator=(const ORVAudioPlayer&) = delete;

    static std::shared_ptr<ORVAudioPlayer> sharedInstance();
    static void setDelegagte(std::weak_ptr<ORVAudioPlayerDelegate> delegate);
    static void playUrl(const std::string& url);
    static void play() { sharedInstance()->playNow(); }
    static void pause() { sharedInstance()->pauseNow(); }
    static void stop() { sharedInstance()->stopNow(); }
    static void seekTo(double fraction) { sharedInstance()->seekToNow(fraction); }

    // The instance operations behind the class operations of the same names.
    // Playing restarts the address from the beginning unless the player was paused.
    void playNow();
    void pauseNow();
    void stopNow();
    // A fraction of the duration, clamped to 0..1; nothing before the duration is known.
    void seekToNow(double fraction);

    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    std::shared_ptr<ORVAudioPlayerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ORVAudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
    double getCurrentPlaybackTime() const;
    double getDuration() const;
    const std::shared_ptr<media::StreamPlayer>& player() const { return player_; }

private:
    void observe(const char* name, void (ORVAudioPlayer::*handler)(const os::Notification&));
    void onPrepared(const os::Notification&);
    void onSeekComplete(const os::Notification&);
    void onNetworkBitrate(const os::Notification&);
    void onBuffered(const os::Notification&) { }
    void onFinished(const os::Notification&);
    void onFailed(const os::Notification&);
    void stopAndTell(void (ORVAudioPlayerDelegate::*operation)());

    std::shared_ptr<media::StreamPlayer> player_;
    std::string url_;
    std::weak_ptr<ORVAudioPlayerDelegate> delegate_;
    std::vector<os::NotificationCenter::Token> tokens_;
};
