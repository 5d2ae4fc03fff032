#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace os {
class Timer;
}
namespace ui {
class ImageView;
class Label;
class Window;
} // namespace ui

// The full-screen overlay while a voice message is recorded: a turning ring
// around a 120-second count-down and a hint to slide up to cancel. One per
// environment, in an overlay window of its own that takes no touches.
class UUProgressHUD : public ui::View {
public:
    static constexpr double kTickSeconds = 0.1;
    static constexpr double kFadeInSeconds = 0.5;
    static constexpr double kFadeOutSeconds = 0.6;
    static constexpr double kTooShortFadeSeconds = 1.0;
    static constexpr const char* kTooShort = "Too short";

    UUProgressHUD();
    ~UUProgressHUD() override;
    std::string className() const override { return "UUProgressHUD"; }

    static std::shared_ptr<UUProgressHUD> sharedView();
    static void show();
    static void changeSubTitle(const std::string& text);
    static void dismissWithSuccess(const std::string& text);
    static void dismissWithError(const std::string& text);

    void startAnimation();
    // Whether the overlay is up (shown and not yet faded out).
    bool isShowing() const { return overlayWindow() != nullptr; }
    double angle() const { return angle_; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& subTitleLabel() const { return subTitleLabel_; }
    const std::shared_ptr<ui::Label>& centerLabel() const { return centerLabel_; }
    const std::shared_ptr<ui::ImageView>& edgeImageView() const { return edgeImageView_; }
    std::shared_ptr<ui::Window> overlayWindow() const;

private:
    void showHUD();
    void dismiss(const std::string& text);
    void stopTimer();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> subTitleLabel_;
    std::shared_ptr<ui::Label> centerLabel_;
    std::shared_ptr<ui::ImageView> edgeImageView_;
    std::shared_ptr<os::Timer> timer_;
    double angle_ = 0;
    // Counts dismissals, so a fade that ends after a new `show` leaves it alone.
    unsigned generation_ = 0;
};
