/*
 * Runs a playback control bar: its owner pushes times and status in, and user actions go out
 * through a weakly held delegate. updateTime fills the labels and the slider, but while the thumb
 * is held seeking_ makes the labels follow the slider instead. Button taps and slider changes also
 * call showController, which fades the bar in and then starts a one-shot timer to fade it out
 * again. setup creates the subviews in the constructor, and the other methods use them without
 * null checks.
 */
#include "VideoController.h"

#include "GUISlider.h"
#include "VideoControllerDelegate.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shared/util/Setting.h"

#include <cmath>
#include <cstdio>

VideoController::VideoController(const ui::Rect& frame)
    : ui::View(frame)
{
    setup();
    // Must come after setup, because it selects the icon on fullscreenButton_.
    setFullScreen(false);
    controllersTimeoutPeriod_ = 3;
}

std::shared_ptr<VideoController> VideoController::create(const ui::Rect& frame)
{
    return std::make_shared<VideoController>(frame);
}

VideoController::~VideoController()
{
    clean();
}

std::shared_ptr<ui::Label> VideoController::timeLabel()
{
    auto label = ui::Label::create();
    label->setText("00:00");
    label->setFont(ui::Font::systemFont(13));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::white());
    label->setBackgroundColor(ui::Color::clear());
    // This fitted width matters later: layoutSubviews keeps each label's width and replaces only
    // its position and height.
    label->sizeToFit();
    addSubview(label);
    return label;
}

void VideoController::setup()
{
    setBackgroundColor(ui::Color::black().withAlpha(0.45));

    // The buttons, labels and slider live and die with the bar, so their
    // actions may hold the bar itself.
    playButton_ = std::make_shared<ui::Button>();
    playButton_->setImage(UIImageORV::imageResource("VideoPlayer/gui_play.png"), ui::ControlState::Normal);
    playButton_->setImage(UIImageORV::imageResource("VideoPlayer/gui_pause.png"), ui::ControlState::Selected);
    playButton_->addTarget(ui::ControlEvent::TouchUpInside, [this] { togglePlay(); });
    addSubview(playButton_);

    fullscreenButton_ = std::make_shared<ui::Button>();
    fullscreenButton_->setImage(
        UIImageORV::imageResource("VideoPlayer/homepage_icon_fullScreen.png"), ui::ControlState::Normal);
    fullscreenButton_->setImage(
        UIImageORV::imageResource("VideoPlayer/homepage_icon_actualSize.png"), ui::ControlState::Selected);
    fullscreenButton_->addTarget(ui::ControlEvent::TouchUpInside, [this] { toggleFullscreen(); });
    addSubview(fullscreenButton_);

    currentTimeLabel_ = timeLabel();
    remainingTimeLabel_ = timeLabel();

    progressIndicator_ = GUISlider::create({});
    progressIndicator_->setTintColor(Setting::themeColor());
    progressIndicator_->setContinuous(true);
    progressIndicator_->addTarget(ui::ControlEvent::ValueChanged, [this] { seek(); });
    progressIndicator_->addTarget(ui::ControlEvent::TouchDown, [this] { pauseRefreshing(); });
    // Each way a touch can end has to clear seeking_. Without the cancel event, a cancelled drag
    // would leave the slider ignoring playback.
    progressIndicator_->addTarget(
        ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchCancel,
        [this] { resumeRefreshing(); });
    addSubview(progressIndicator_);

    setUserInteractionEnabled(true);
}

// Places the buttons at the two ends, the labels beside them, and gives the slider what is left.
// For a 320 x 40 bar with labels 36 wide, play is 32 wide at x 5 and full screen 24 wide at x 291.
// The labels then start at 39 and 253, and the slider runs from 77 to 251, two points clear of
// each label. On a very narrow bar the slider width stops at 0 instead of going negative.
void VideoController::layoutSubviews()
{
    ui::View::layoutSubviews();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    const double play = 0.8 * h;
    playButton_->setFrame({ 5, (h - play) / 2, play, play });
    const double full = 0.6 * h;
    fullscreenButton_->setFrame({ w - 5 - full, (h - full) / 2, full, full });
    const double elapsedWidth = currentTimeLabel_->frame().size.width;
    currentTimeLabel_->setFrame({ playButton_->frame().maxX() + 2, 0, elapsedWidth, h });
    const double totalWidth = remainingTimeLabel_->frame().size.width;
    remainingTimeLabel_->setFrame({ fullscreenButton_->frame().minX() - 2 - totalWidth, 0, totalWidth, h });
    const double left = currentTimeLabel_->frame().maxX() + 2;
    const double width = remainingTimeLabel_->frame().minX() - currentTimeLabel_->frame().maxX() - 4;
    progressIndicator_->setFrame({ left, (h - 6) / 2, std::max(0.0, width), 6 });
}

// A zero or NaN duration is treated as a live stream, and returning early also keeps it out of the
// divisions below. Otherwise the slider works in fractions of the duration: with 200 seconds and
// the thumb held at 0.25, the elapsed label shows "00:50" whatever the player reports.
void VideoController::updateTime(double elapsed, double duration, double available)
{
    if (duration == 0 || std::isnan(duration)) {
        currentTimeLabel_->setText("直播");
        remainingTimeLabel_->setText("");
        progressIndicator_->setHidden(true);
        return;
    }
    // A position past the end is logged and the whole update dropped, so labels and slider keep
    // their last values.
    if (elapsed > duration) {
        char line[96];
        std::snprintf(line, sizeof line, "current:[%.02f], total:[%.02f]", elapsed, duration);
        os::Environment::current().log().debug("player", line);
        return;
    }
    // While the thumb is held the labels follow it, not the player.
    if (seeking_)
        elapsed = progressIndicator_->value() * duration;
    else
        progressIndicator_->setValue(elapsed / duration);
    // The buffer bar is updated during a drag too, since it does not move the thumb.
    progressIndicator_->setSecondaryValue(available / duration);
    currentTimeLabel_->setText(time(elapsed));
    remainingTimeLabel_->setText(time(duration));
    progressIndicator_->setHidden(false);
}

// Fractions are cut off, and negative or NaN input counts as 0 because neither passes the test.
// For example 3725.9 becomes 3725, which splits into 1 hour, 2 minutes and 5 seconds: "1:02:05".
std::string VideoController::time(double seconds)
{
    auto s = static_cast<long long>(seconds > 0 ? seconds : 0);
    const long long h = s / 3600;
    s -= 3600 * h;
    const long long m = s / 60;
    const long long rest = s - 60 * m;
    char text[32];
    if (h >= 1)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, rest);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", m, rest);
    return text;
}

// Selected means playing and shows the pause icon. Status 0, 2, 3 or 4 brings back the play icon;
// a value outside 0 to 4 leaves the button as it is.
void VideoController::setStatus(int status)
{
    if (status == kStatusPlaying)
        playButton_->setSelected(true);
    else if (status >= 0 && status <= 4)
        playButton_->setSelected(false);
}

// The countdown starts only when the fade-in completes, and any earlier timer is cancelled first,
// so repeated touches push the hiding back. A timeout of 0 or less starts no timer and the bar
// stays up.
void VideoController::showController()
{
    ui::View::animate(
        0.2, [this] { setAlpha(1); }, os::bindWeak(this, [](VideoController& self, bool) {
            if (self.controllersTimer_)
                self.controllersTimer_->invalidate();
            self.controllersTimer_.reset();
            if (self.controllersTimeoutPeriod_ > 0) {
                // The timer gets a weak reference because the bar owns the timer; a strong one
                // would keep the bar alive until it fired.
                auto again = std::weak_ptr<VideoController>(os::sharedSelf(&self));
                self.controllersTimer_ = os::Timer::scheduledTimer(
                    os::Environment::current().runLoop(), self.controllersTimeoutPeriod_, false, [again](os::Timer&) {
                        if (auto bar = again.lock())
                            bar->hideControllers();
                    });
            }
        }));
}

void VideoController::hideControllers()
{
    ui::View::animate(1.2, [this] { setAlpha(0); });
}

// Can be called repeatedly; the destructor calls it too, so no countdown outlives the bar.
void VideoController::clean()
{
    if (controllersTimer_)
        controllersTimer_->invalidate();
    controllersTimer_.reset();
}

// The button flips first, so the delegate receives the new state: true asks for playback.
void VideoController::togglePlay()
{
    playButton_->setSelected(!playButton_->isSelected());
    if (auto delegate = delegate_.lock())
        delegate->togglePlay(playButton_->isSelected());
    showController();
}

void VideoController::toggleFullscreen()
{
    if (auto delegate = delegate_.lock())
        delegate->toggleFullscreen();
    showController();
}

// The value passed on is a fraction of the duration, not seconds.
void VideoController::seek()
{
    if (auto delegate = delegate_.lock())
        delegate->seekTo(progressIndicator_->value());
    showController();
}

// Changes only the flag and the icon. toggleFullscreen does not call it, so whoever switches the
// mode has to report the result here.
void VideoController::setFullScreen(bool fullScreen)
{
    fullScreen_ = fullScreen;
    fullscreenButton_->setSelected(fullScreen);
}
