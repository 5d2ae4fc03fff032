#pragma once

#include "VideoControllerDelegate.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace media {
class StreamPlayer;
}
namespace ui {
class ViewTimer;
class ActivityIndicatorView;
} // namespace ui
class GUIPlayerViewDelegate;
class VideoController;

// The video player that detail pages embed: one recorded or live address in
// the streaming player, a spinner while it prepares or buffers, the control
// bar over the bottom of the picture and a landscape full-screen mode made
// by turning the view. The owner calls `clean` before its page goes away.
// What cannot play, and a broadcast that ended, is said over the picture;
// a recording that played to its end keeps its full time on the bar and
// plays again from the start with the play button.
class GUIPlayerView : public ui::View, public VideoControllerDelegate {
public:
    // Use `initWithFrame`; the view must be owned before it is set up.
    explicit GUIPlayerView(const ui::Rect& frame);
    static std::shared_ptr<GUIPlayerView> initWithFrame(const ui::Rect& frame);
    ~GUIPlayerView() override;
    std::string className() const override { return "GUIPlayerView"; }
    // The view tree's line names what the player does: playing, paused,
    // stopped or interrupted.
    std::string debugState() const override;

    void playUrl(const std::string& url);
    void play();
    void pause();
    void stop();
    void clean();

    // The control bar's requests, also open to the owner.
    void togglePlay(bool play) override;
    void toggleFullscreen() override;
    void seekTo(double fraction) override;

    void showControllers();
    void startAnimating();
    void stopAnimating();
    void refreshProgressIndicator();
    // How often the bar follows a playing picture.
    static constexpr double kProgressSeconds = 0.3;
    void setBufferTintColor(const ui::Color&) { }
    void setLiveStreamText(const std::string&) { }

    const std::shared_ptr<VideoController>& controller() const { return controller_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const std::shared_ptr<ui::ViewTimer>& progressTimer() const { return progressTimer_; }
    const std::string& videoURL() const { return videoURL_; }
    const ui::Rect& defaultFrame() const { return defaultFrame_; }
    const std::shared_ptr<media::StreamPlayer>& player() const { return player_; }
    const std::shared_ptr<ui::View>& pictureView() const { return pictureView_; }
    void setDelegate(std::weak_ptr<GUIPlayerViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    void setup(const ui::Rect& frame);
    void onPreparedListener();
    void onCachePercent(int percent);
    void showNetworkStatus(int bitsPerSecond);
    void playerDidFinishPlaying();
    void playerFailedToPlayToEnd();
    void playerStalled();
    void setIdleTimerDisabled(bool disabled);
    void startProgress();
    void stopProgress();
    std::shared_ptr<GUIPlayerViewDelegate> delegate() const { return delegate_.lock(); }

    std::shared_ptr<VideoController> controller_;
    std::shared_ptr<media::StreamPlayer> player_;
    std::shared_ptr<ui::View> pictureView_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator_;
    std::shared_ptr<ui::ViewTimer> progressTimer_;
    // The duration of what plays, kept for the bar once a recording ended.
    double lastDuration_ = 0;
    double endedDuration_ = 0;
    std::string videoURL_;
    std::weak_ptr<GUIPlayerViewDelegate> delegate_;
    ui::Rect defaultFrame_;
    std::vector<os::NotificationCenter::Token> observers_;
};
