#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

class CustomProgressViewDelegate;

namespace media {
class StreamPlayer;
}
namespace os {
class Timer;
}
namespace ui {
class Button;
class ImageView;
class Slider;
} // namespace ui

// The audio bar of a courseware: a full-screen dim with a strip holding a
// play button and a progress slider. It lives in the window from `show:`
// until the dim is tapped; its 0.1 s refresh runs from the first play until
// the bar closes and leaves the slider alone while the user drags it.
class CustomProgressView : public ui::View {
public:
    static constexpr double kRefreshSeconds = 0.1;
    static constexpr double kStripHeight = 80;

    static std::shared_ptr<CustomProgressView> create(
        std::weak_ptr<CustomProgressViewDelegate> delegate, const std::string& url);
    ~CustomProgressView() override;
    std::string className() const override { return "CustomProgressView"; }

    void show(const std::string& url);
    void close();
    // Pauses and drops the player, the slider back to 0, the button not selected.
    void reset();
    void onPlay();
    void onSliderChanged();
    void refresh();

    const std::string& url() const { return url_; }
    const std::shared_ptr<media::StreamPlayer>& player() const { return player_; }
    std::shared_ptr<CustomProgressViewDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<ui::Slider>& slider() const { return slider_; }
    const std::shared_ptr<ui::View>& background() const { return background_; }
    const std::shared_ptr<ui::View>& barStrip() const { return strip_; }
    bool isRefreshing() const;

private:
    void build();
    void stopTimer();

    std::string url_;
    std::shared_ptr<media::StreamPlayer> player_;
    std::weak_ptr<CustomProgressViewDelegate> delegate_;
    std::shared_ptr<os::Timer> timer_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Slider> slider_;
    std::shared_ptr<ui::View> background_;
    std::shared_ptr<ui::View> strip_;
};
