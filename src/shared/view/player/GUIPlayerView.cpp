/*
 * Keeps a streaming player, a spinner and a control bar in step. Requests from the owner and the
 * bar act on the player according to its playbackState(); the notifications subscribed in setup()
 * come back to move the spinner, start the progress timer or end playback. That timer copies times
 * from player to bar until it finds the player paused or stopped. Playback needs the objects
 * setup() creates, so a view is made through initWithFrame(). The delegate is held weakly, so an
 * owner that has gone is skipped.
 */
#include "GUIPlayerView.h"

#include "GUIPlayerViewDelegate.h"
#include "VideoController.h"
#include "platform/media/StreamPlayer.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AffineTransform.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewTimer.h"

#include <any>
#include <numbers>

namespace {

constexpr double kBarHeight = 40;
constexpr double kFullscreenAnimation = 0.2;

// An event whose object is missing or not an int reads as 0; for the buffered percentage that
// starts the spinner.
int intObject(const os::Notification& n)
{
    if (const int* value = std::any_cast<int>(&n.object))
        return *value;
    return 0;
}

} // namespace

GUIPlayerView::GUIPlayerView(const ui::Rect& frame)
    : ui::View(frame)
    , defaultFrame_(frame)
{
}

// setup() binds weak references to this view and passes the bar a shared one, which needs a shared
// owner. So it runs after make_shared, not in the constructor.
std::shared_ptr<GUIPlayerView> GUIPlayerView::initWithFrame(const ui::Rect& frame)
{
    auto view = std::make_shared<GUIPlayerView>(frame);
    view->setup(frame);
    return view;
}

GUIPlayerView::~GUIPlayerView()
{
    os::Environment::current().log().debug("player", "dealloc");
    clean();
    setIdleTimerDisabled(false);
}

void GUIPlayerView::setup(const ui::Rect& frame)
{
    const double w = frame.size.width;
    const double h = frame.size.height;
    player_ = media::StreamPlayer::create();
    pictureView_ = player_->view();
    if (!pictureView_)
        pictureView_ = std::make_shared<ui::View>();
    // The picture fills the player view (its own origin, not the owner's).
    pictureView_->setFrame({ 0, 0, w, h });
    addSubview(pictureView_);
    player_->setAudioEnhancementEnabled(true);

    // Only this view's own player: another player's events are not ours.
    auto& centre = os::Environment::current().notificationCenter();
    const void* sender = player_.get();
    auto on = [&](const char* name, auto body) {
        observers_.push_back(centre.addObserver(name, sender, os::bindWeak(this, body)));
    };
    on(media::StreamPlayer::kPreparedNotification,
        [](GUIPlayerView& self, const os::Notification&) { self.onPreparedListener(); });
    on(media::StreamPlayer::kSeekCompleteNotification, [](GUIPlayerView&, const os::Notification&) {});
    on(media::StreamPlayer::kNetworkBitrateNotification,
        [](GUIPlayerView& self, const os::Notification& n) { self.showNetworkStatus(intObject(n)); });
    on(media::StreamPlayer::kBufferedPercentNotification,
        [](GUIPlayerView& self, const os::Notification& n) { self.onCachePercent(intObject(n)); });
    on(media::StreamPlayer::kFinishedNotification,
        [](GUIPlayerView& self, const os::Notification&) { self.playerDidFinishPlaying(); });
    on(media::StreamPlayer::kFailedNotification,
        [](GUIPlayerView& self, const os::Notification&) { self.playerFailedToPlayToEnd(); });
    on(media::StreamPlayer::kStalledNotification,
        [](GUIPlayerView& self, const os::Notification&) { self.playerStalled(); });

    setBackgroundColor(ui::Color::black());

    activityIndicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    activityIndicator_->setHidesWhenStopped(true);
    activityIndicator_->setFrame({ 0, 0, w, h });
    addSubview(activityIndicator_);

    controller_ = VideoController::create({ 0, h - kBarHeight, w, kBarHeight });
    controller_->setHidden(false);
    controller_->setDelegate(os::sharedSelf(this));
    addSubview(controller_);

    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [](GUIPlayerView& self, ui::GestureRecognizer&) { self.showControllers(); })));
    showControllers();
}

std::string GUIPlayerView::debugState() const
{
    std::string s = View::debugState();
    if (!player_)
        return s;
    const char* state = "stopped";
    switch (player_->playbackState()) {
    case media::PlaybackState::Playing:
        state = "playing";
        break;
    case media::PlaybackState::Paused:
        state = "paused";
        break;
    case media::PlaybackState::Interrupted:
        state = "interrupted";
        break;
    case media::PlaybackState::Stopped:
        break;
    }
    return s + (s.empty() ? "" : " ") + state;
}

void GUIPlayerView::setIdleTimerDisabled(bool disabled)
{
    ui::Application::shared().setIdleTimerDisabled(disabled);
}

void GUIPlayerView::playUrl(const std::string& url)
{
    controller_->setStatus(VideoController::kStatusPlaying);
    // A new address replaces what plays: the old one stops first.
    if (!videoURL_.empty() && url != videoURL_ && player_->playbackState() != media::PlaybackState::Stopped)
        player_->stop();
    // Stored before play(), which hands it to the player only from the stopped state. The same
    // address therefore resumes when paused and carries on when already playing.
    videoURL_ = url;
    play();
}

// Stopped loads videoURL_ afresh, paused resumes, and playing or interrupted changes nothing but
// the idle timer.
void GUIPlayerView::play()
{
    setIdleTimerDisabled(true);
    switch (player_->playbackState()) {
    case media::PlaybackState::Stopped:
        // A new run drops the finished time, or refreshProgressIndicator() would go on showing the
        // old full time while the player still reports stopped.
        endedDuration_ = 0;
        startAnimating();
        player_->setContentURL(videoURL_);
        player_->setScalingMode(media::ScalingMode::Fit);
        player_->setShouldAutoplay(true);
        player_->prepareToPlay();
        break;
    case media::PlaybackState::Paused:
        player_->play();
        // Nothing is prepared again on a resume, so the timer is restarted here instead of in
        // onPreparedListener().
        startProgress();
        break;
    default:
        break;
    }
}

// The delegate is told on every call, even when nothing was playing and the player and bar are
// left alone.
void GUIPlayerView::pause()
{
    if (player_->playbackState() == media::PlaybackState::Playing) {
        player_->pause();
        controller_->setStatus(VideoController::kStatusPaused);
        setIdleTimerDisabled(false);
        // The bar shows where it paused, and nothing moves until it plays again.
        refreshProgressIndicator();
        stopProgress();
    }
    if (auto d = delegate())
        d->playerDidPause();
}

void GUIPlayerView::stop()
{
    setIdleTimerDisabled(false);
    controller_->setStatus(VideoController::kStatusStopped);
    if (player_)
        player_->stop();
    stopProgress();
}

// controller_ is null when setup() never ran; stop() uses it without a check, hence the second
// test.
void GUIPlayerView::clean()
{
    if (controller_)
        controller_->clean();
    stopProgress();
    observers_.clear();
    if (controller_)
        stop();
}

void GUIPlayerView::onPreparedListener()
{
    stopAnimating();
    startProgress();
}

void GUIPlayerView::startProgress()
{
    // A repeated prepared event or a resume keeps the running timer instead of adding a second
    // one.
    if (progressTimer_ && progressTimer_->isValid())
        return;
    // The bar follows the picture only while it can change: a paused or
    // stopped player, or a bar out of sight, sets no timer.
    progressTimer_ = ui::ViewTimer::start(*controller_, kProgressSeconds, os::bindWeak(this, [](GUIPlayerView& self) {
        // The bar is updated before the state is checked, so the tick that ends the timer still
        // shows the last position.
        self.refreshProgressIndicator();
        const auto state = self.player_->playbackState();
        if (state == media::PlaybackState::Paused || state == media::PlaybackState::Stopped)
            self.stopProgress();
    }));
}

void GUIPlayerView::stopProgress()
{
    if (progressTimer_)
        progressTimer_->invalidate();
}

void GUIPlayerView::refreshProgressIndicator()
{
    if (player_->playbackState() == media::PlaybackState::Stopped) {
        // A recording that played to its end shows its whole time until it
        // plays again; a stopped stream has nothing newer to show.
        if (endedDuration_ > 0)
            controller_->updateTime(endedDuration_, endedDuration_, endedDuration_);
        return;
    }
    // A duration of 0 still goes to the bar but does not overwrite lastDuration_, which
    // playerDidFinishPlaying() needs later.
    const double duration = player_->duration();
    if (duration > 0)
        lastDuration_ = duration;
    controller_->updateTime(player_->currentPlaybackTime(), duration, player_->playableDuration());
}

void GUIPlayerView::onCachePercent(int percent)
{
    if (percent < 100)
        startAnimating();
    else
        stopAnimating();
}

void GUIPlayerView::showNetworkStatus(int bitsPerSecond)
{
    os::Environment::current().log().debug("player", "show network bitrate is " + std::to_string(bitsPerSecond) + "\n");
}

// endedDuration_ is set before the refresh, which reads it only when the player reports stopped. A
// 90 second recording puts 90 on the bar as position, duration and buffered time; a live stream
// gives 0 and leaves the bar as it was.
void GUIPlayerView::playerDidFinishPlaying()
{
    const bool live = player_->isLiveStream();
    endedDuration_ = live ? 0 : lastDuration_;
    stop();
    stopAnimating();
    refreshProgressIndicator();
    if (controller_->fullScreen())
        toggleFullscreen();
    if (auto d = delegate())
        d->playerDidEndPlaying();
}

// Unlike a normal end, this leaves endedDuration_ at the 0 play() gave it, so no full time is
// shown, and full screen is kept.
void GUIPlayerView::playerFailedToPlayToEnd()
{
    stop();
    // Nothing is loading any more: a spinner left turning would say it still is.
    stopAnimating();
    if (auto d = delegate())
        d->playerFailedToPlayToEnd();
}

void GUIPlayerView::playerStalled()
{
    if (auto d = delegate())
        d->playerStalled();
}

// Takes a share of the whole: 0.25 of 200 seconds seeks to 50. With a duration near zero there is
// nothing to scale, so the call does nothing. The fraction is not clamped here.
void GUIPlayerView::seekTo(double fraction)
{
    const double duration = player_->duration();
    if (duration > 0.001)
        player_->setCurrentPlaybackTime(duration * fraction);
}

// pause() tells the delegate itself but play() does not, so the resume is announced here; an owner
// calling play() directly gets no playerDidResume().
void GUIPlayerView::togglePlay(bool play)
{
    if (play) {
        this->play();
        if (auto d = delegate())
            d->playerDidResume();
    } else {
        pause();
    }
    showControllers();
}

// The bar's fullScreen() flag picks the direction and is changed in the animation's completion.
// The "will" calls come before the animation, the "did" calls after the flag has changed.
void GUIPlayerView::toggleFullscreen()
{
    auto weak = std::weak_ptr<GUIPlayerView>(os::sharedSelf(this));
    if (!controller_->fullScreen()) {
        // The desktop stand-in is held upright, so full screen always turns the view.
        const double W = ui::Screen::kWidth;
        const double H = ui::Screen::kHeight;
        if (auto d = delegate())
            d->playerWillEnterFullscreen();
        ui::View::animate(
            kFullscreenAnimation,
            [&] {
                // The landscape frame is centred on the screen, then turned. With a screen of 375
                // by 667 the origin is (-146, 146) and the size 667 by 375, so the centre is
                // (187.5, 333.5) and a quarter turn about it covers the upright screen exactly.
                setFrame({ (W - H) / 2, (H - W) / 2, H, W });
                controller_->setFrame({ 0, W - kBarHeight, H, kBarHeight });
                activityIndicator_->setFrame({ 0, 0, H, W });
                pictureView_->setFrame({ 0, 0, H, W });
                setTransform(ui::AffineTransform::rotation(std::numbers::pi / 2));
                activityIndicator_->setTransform(ui::AffineTransform::rotation(std::numbers::pi / 2));
            },
            [weak](bool) {
                // The view may be gone when the completion runs; the weak pointer detects that
                // without keeping the view alive for the animation.
                auto self = weak.lock();
                if (!self)
                    return;
                self->controller_->setFullScreen(true);
                if (auto d = self->delegate())
                    d->playerDidEnterFullscreen();
            });
    } else {
        if (auto d = delegate())
            d->playerWillLeaveFullscreen();
        const double w = defaultFrame_.size.width;
        const double h = defaultFrame_.size.height;
        ui::View::animate(
            kFullscreenAnimation,
            [&] {
                // The turn is undone first so that defaultFrame_ is applied to an upright view;
                // entering likewise sets the frame before turning.
                setTransform(ui::AffineTransform::identity());
                activityIndicator_->setTransform(ui::AffineTransform::identity());
                setFrame(defaultFrame_);
                activityIndicator_->setFrame({ 0, 0, w, h });
                pictureView_->setFrame({ 0, 0, w, h });
                controller_->setFrame({ 0, h - kBarHeight, w, kBarHeight });
            },
            [weak](bool) {
                auto self = weak.lock();
                if (!self)
                    return;
                self->controller_->setFullScreen(false);
                if (auto d = self->delegate())
                    d->playerDidLeaveFullscreen();
            });
    }
    showControllers();
}

void GUIPlayerView::showControllers()
{
    controller_->showController();
}

void GUIPlayerView::startAnimating()
{
    activityIndicator_->startAnimating();
}

void GUIPlayerView::stopAnimating()
{
    activityIndicator_->stopAnimating();
}
