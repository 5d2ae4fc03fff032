#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace os {
class Timer;
}
namespace ui {
class Button;
class Label;
} // namespace ui
class GUISlider;
class VideoControllerDelegate;

// The translucent control bar along the bottom of the player: play/pause,
// elapsed time, the progress slider with its buffer bar, the total time and
// the full-screen button. It fades out a few seconds after the last touch.
class VideoController : public ui::View {
public:
    // Status values given to `setStatus`.
    static constexpr int kStatusStopped = 0;
    static constexpr int kStatusPlaying = 1;
    static constexpr int kStatusPaused = 2;

    explicit VideoController(const ui::Rect& frame);
    static std::shared_ptr<VideoController> create(const ui::Rect& frame);
    ~VideoController() override;
    std::string className() const override { return "VideoController"; }

    void updateTime(double elapsed, double duration, double available);
    // "mm:ss", or "h:mm:ss" from one hour on.
    static std::string time(double seconds);
    void setStatus(int status);
    void showController();
    void hideControllers();
    void clean();

    // Control actions (the buttons and the slider send them).
    void togglePlay();
    void toggleFullscreen();
    void seek();
    void pauseRefreshing() { seeking_ = true; }
    void resumeRefreshing() { seeking_ = false; }

    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen);
    bool seeking() const { return seeking_; }
    int controllersTimeoutPeriod() const { return controllersTimeoutPeriod_; }
    void setControllersTimeoutPeriod(int seconds) { controllersTimeoutPeriod_ = seconds; }
    void setDelegate(std::weak_ptr<VideoControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<ui::Button>& fullscreenButton() const { return fullscreenButton_; }
    const std::shared_ptr<ui::Label>& currentTimeLabel() const { return currentTimeLabel_; }
    const std::shared_ptr<ui::Label>& remainingTimeLabel() const { return remainingTimeLabel_; }
    const std::shared_ptr<GUISlider>& progressIndicator() const { return progressIndicator_; }
    const std::shared_ptr<os::Timer>& controllersTimer() const { return controllersTimer_; }

    void layoutSubviews() override;

private:
    void setup();
    std::shared_ptr<ui::Label> timeLabel();

    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Button> fullscreenButton_;
    std::shared_ptr<ui::Label> currentTimeLabel_;
    std::shared_ptr<ui::Label> remainingTimeLabel_;
    std::shared_ptr<GUISlider> progressIndicator_;
    bool seeking_ = false;
    bool fullScreen_ = false;
    std::shared_ptr<os::Timer> controllersTimer_;
    int controllersTimeoutPeriod_ = 3;
    std::weak_ptr<VideoControllerDelegate> delegate_;
};
