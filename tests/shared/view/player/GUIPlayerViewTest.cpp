// The embedded video player: its states over the scripted streaming player,
// the control bar's times and slider, full screen and clean-up.

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"
#include "support/OrientedClip.h"
#include "support/UiTesting.h"

#include "shared/view/player/GUIPlayerView.h"
#include "shared/view/player/GUIPlayerViewDelegate.h"
#include "shared/view/player/GUISlider.h"
#include "shared/view/player/VideoController.h"

#include "platform/media/MediaWriter.h"
#include "platform/media/MpvStreamPlayer.h"
#include "platform/media/ScriptedStreamPlayer.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewTimer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using testing_support::EnvironmentTest;

struct RecordingOwner : GUIPlayerViewDelegate {
    void playerDidPause() override { calls.push_back("didPause"); }
    void playerDidResume() override { calls.push_back("didResume"); }
    void playerDidEndPlaying() override { calls.push_back("didEnd"); }
    void playerWillEnterFullscreen() override { calls.push_back("willEnter"); }
    void playerDidEnterFullscreen() override { calls.push_back("didEnter"); }
    void playerWillLeaveFullscreen() override { calls.push_back("willLeave"); }
    void playerDidLeaveFullscreen() override { calls.push_back("didLeave"); }
    void playerFailedToPlayToEnd() override { calls.push_back("failed"); }
    void playerStalled() override { calls.push_back("stalled"); }
    std::vector<std::string> calls;
};

class GUIPlayerViewTest : public EnvironmentTest {
protected:
    GUIPlayerViewTest()
    {
        view->setDelegate(owner);
        // On a page of the app's window, as the user sees it.
        window->setHidden(false);
        window->addSubview(view);
    }

    media::ScriptedStreamPlayer& player() { return static_cast<media::ScriptedStreamPlayer&>(*view->player()); }
    VideoController& bar() { return *view->controller(); }
    std::string elapsed() { return bar().currentTimeLabel()->text(); }
    std::string total() { return bar().remainingTimeLabel()->text(); }

    const ui::Rect frame { 0, 0, 375, 210.9375 };
    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<GUIPlayerView> view = GUIPlayerView::initWithFrame(frame);
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
};

TEST_F(GUIPlayerViewTest, PreparesThenRefreshesTheBarEveryThirdOfASecond)
{
    EXPECT_TRUE(player().audioEnhancementEnabled());
    EXPECT_EQ(bar().frame(), ui::Rect(0, frame.size.height - 40, 375, 40));

    view->playUrl("http://127.0.0.1/v/1.m3u8");
    EXPECT_EQ(player().contentURL(), "http://127.0.0.1/v/1.m3u8");
    EXPECT_EQ(player().scalingMode(), media::ScalingMode::Fit);
    EXPECT_TRUE(player().shouldAutoplay());
    EXPECT_TRUE(player().isPreparing());
    EXPECT_TRUE(view->activityIndicator()->isAnimating());
    EXPECT_TRUE(bar().playButton()->isSelected());
    EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled());
    EXPECT_FALSE(view->progressTimer());

    player().finishPreparing(3725);
    EXPECT_FALSE(view->activityIndicator()->isAnimating());
    auto timer = view->progressTimer();
    ASSERT_TRUE(timer);
    player().advanceTo(125, 600);
    advance(0.3);
    EXPECT_EQ(elapsed(), "02:05");
    EXPECT_EQ(total(), "1:02:05");
    EXPECT_NEAR(bar().progressIndicator()->value(), 125.0 / 3725, 1e-9);
    EXPECT_NEAR(bar().progressIndicator()->secondaryValue(), 600.0 / 3725, 1e-9);

    // Stopped, the bar has nothing to follow; the next address prepared, it follows again.
    view->stop();
    EXPECT_FALSE(timer->isValid());
    view->playUrl("http://127.0.0.1/v/2.m3u8");
    player().finishPreparing(10);
    ASSERT_TRUE(view->progressTimer());
    EXPECT_TRUE(view->progressTimer()->isStepping());
}

// A paused player's bar shows where it paused and sets no timer until it plays
// again; a bar out of sight (faded after the last touch) rests too.
TEST_F(GUIPlayerViewTest, APausedPlayerRefreshesNothing)
{
    view->playUrl("http://127.0.0.1/v.mp4");
    player().finishPreparing(60);
    player().advanceTo(10, 60);
    advance(0.3);
    ASSERT_EQ(elapsed(), "00:10");

    player().advanceTo(12, 60);
    view->togglePlay(false);
    EXPECT_EQ(elapsed(), "00:12") << "the bar shows where it paused";
    EXPECT_FALSE(view->progressTimer()->isValid());
    player().advanceTo(30, 60);
    advance(2);
    EXPECT_EQ(elapsed(), "00:12") << "no progress timer ran";

    view->togglePlay(true);
    ASSERT_EQ(player().playbackState(), media::PlaybackState::Playing);
    ASSERT_TRUE(view->progressTimer());
    EXPECT_TRUE(view->progressTimer()->isStepping());
    advance(0.3);
    EXPECT_EQ(elapsed(), "00:30");

    // Three seconds after the last touch the bar fades: it rests unseen,
    // and a tap shows it again once it is drawn.
    advance(3.5);
    ASSERT_EQ(bar().alpha(), 0);
    EXPECT_FALSE(view->progressTimer()->isStepping());
    view->showControllers();
    ui::testing::renderPng(*window, "player/bar-seen-again");
    EXPECT_TRUE(view->progressTimer()->isStepping());
}

TEST_F(GUIPlayerViewTest, TimeTexts)
{
    const std::pair<double, const char*> cases[] = {
        { 0, "00:00" },
        { 59.9, "00:59" },
        { 125, "02:05" },
        { 3599, "59:59" },
        { 3600, "1:00:00" },
        { 3725, "1:02:05" },
        { 36000 + 61, "10:01:01" },
    };
    for (auto [seconds, shown] : cases)
        EXPECT_EQ(VideoController::time(seconds), shown) << seconds;
}

// A player placed below the top of its page shows its picture inside itself:
// the picture fills the player from the player's own corner.
TEST_F(GUIPlayerViewTest, ThePictureFillsAPlayerPlacedAnywhere)
{
    auto placed = GUIPlayerView::initWithFrame({ 12, 64, 351, 197.4375 });
    EXPECT_EQ(placed->pictureView()->frame(), (ui::Rect { 0, 0, 351, 197.4375 }));
    EXPECT_EQ(placed->activityIndicator()->frame(), placed->pictureView()->frame());
}

TEST_F(GUIPlayerViewTest, ALiveStreamShowsLiveWithoutSlider)
{
    bar().updateTime(12, 0, 0);
    EXPECT_EQ(elapsed(), "直播");
    EXPECT_EQ(total(), "");
    EXPECT_TRUE(bar().progressIndicator()->isHidden());

    // An elapsed time past the duration changes nothing.
    bar().updateTime(30, 20, 20);
    EXPECT_EQ(elapsed(), "直播");
    bar().updateTime(10, 20, 20);
    EXPECT_EQ(elapsed(), "00:10");
    EXPECT_FALSE(bar().progressIndicator()->isHidden());
}

TEST_F(GUIPlayerViewTest, WhileTheThumbIsHeldTheLabelsFollowItAndEveryChangeSeeks)
{
    view->playUrl("http://127.0.0.1/v.mp4");
    player().finishPreparing(200);
    auto& slider = *bar().progressIndicator();
    slider.sendActionsForControlEvents(ui::ControlEvent::TouchDown);
    EXPECT_TRUE(bar().seeking());
    slider.setValue(0.25);
    slider.sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    EXPECT_DOUBLE_EQ(player().currentPlaybackTime(), 50);
    player().advanceTo(10, 10);
    bar().updateTime(10, 200, 10);
    EXPECT_EQ(elapsed(), "00:50");
    slider.sendActionsForControlEvents(ui::ControlEvent::TouchUpOutside);
    EXPECT_FALSE(bar().seeking());
    bar().updateTime(10, 200, 10);
    EXPECT_EQ(elapsed(), "00:10");
}

TEST_F(GUIPlayerViewTest, ASeekBeforeTheDurationIsKnownIsIgnored)
{
    view->playUrl("http://127.0.0.1/v.mp4");
    view->seekTo(0.5);
    EXPECT_EQ(std::count(player().calls().begin(), player().calls().end(), "seek"), 0);
}

TEST_F(GUIPlayerViewTest, PlayButtonPausesAndResumes)
{
    view->playUrl("http://127.0.0.1/v.mp4");
    player().finishPreparing(60);
    ASSERT_EQ(player().playbackState(), media::PlaybackState::Playing);

    ASSERT_TRUE(bar().playButton()->isSelected());
    bar().playButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(player().playbackState(), media::PlaybackState::Paused);
    EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());
    bar().playButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(player().playbackState(), media::PlaybackState::Playing);
    EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled());
    EXPECT_EQ(owner->calls, (std::vector<std::string> { "didPause", "didResume" }));

    // A pause while nothing plays still tells the owner, as a pause request.
    view->stop();
    view->pause();
    EXPECT_EQ(owner->calls.back(), "didPause");
}

TEST_F(GUIPlayerViewTest, ANewAddressReplacesWhatPlays)
{
    view->playUrl("http://127.0.0.1/a.mp4");
    player().finishPreparing(60);
    view->playUrl("http://127.0.0.1/b.mp4");
    EXPECT_EQ(player().contentURL(), "http://127.0.0.1/b.mp4");
    EXPECT_TRUE(player().isPreparing());
}

TEST_F(GUIPlayerViewTest, EndingInFullScreenLeavesItFirst)
{
    view->playUrl("http://127.0.0.1/v.mp4");
    player().finishPreparing(60);
    view->toggleFullscreen();
    EXPECT_EQ(owner->calls, (std::vector<std::string> { "willEnter" }));
    // A landscape rectangle centred on the screen, turned upright.
    EXPECT_EQ(view->bounds().size, (ui::Size { 667, 375 }));
    EXPECT_EQ(view->center(), (ui::Point { 375 / 2.0, 667 / 2.0 }));
    EXPECT_EQ(view->frame().size, (ui::Size { 375, 667 }));
    EXPECT_EQ(bar().frame(), ui::Rect(0, 375 - 40, 667, 40));
    advance(0.2);
    EXPECT_TRUE(bar().fullScreen());
    EXPECT_TRUE(bar().fullscreenButton()->isSelected());

    player().finishPlaying();
    EXPECT_EQ(owner->calls, (std::vector<std::string> { "willEnter", "didEnter", "willLeave", "didEnd" }));
    EXPECT_EQ(view->frame(), frame);
    EXPECT_EQ(bar().frame(), ui::Rect(0, frame.size.height - 40, 375, 40));
    EXPECT_FALSE(bar().playButton()->isSelected());
    advance(0.2);
    EXPECT_FALSE(bar().fullScreen());
    EXPECT_EQ(owner->calls.back(), "didLeave");
}

TEST_F(GUIPlayerViewTest, FailureAndStallTellTheOwner)
{
    view->playUrl("http://127.0.0.1/v.mp4");
    player().stall();
    player().fail();
    EXPECT_EQ(owner->calls, (std::vector<std::string> { "stalled", "failed" }));
    EXPECT_EQ(player().playbackState(), media::PlaybackState::Stopped);
    EXPECT_FALSE(view->activityIndicator()->isAnimating());
    EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());
}

TEST_F(GUIPlayerViewTest, WhatCannotPlayAndABroadcastThatEndedOnlyStopTheSpinner)
{
    const struct {
        const char* url;
        bool fails;
    } cases[] = {
        { "http://127.0.0.1/v.mp4", true },
        { "rtmp://127.0.0.1/live/lss-7601", true },
        { "rtmp://127.0.0.1/live/lss-7602", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::size_t before = view->subviews().size();
        view->playUrl(c.url);
        EXPECT_TRUE(view->activityIndicator()->isAnimating());
        if (c.fails) {
            player().fail();
        } else {
            player().finishPreparing(0);
            player().finishPlaying();
        }
        // The view says nothing itself: the owner hears of it.
        EXPECT_EQ(view->subviews().size(), before);
        EXPECT_FALSE(view->activityIndicator()->isAnimating());
        EXPECT_EQ(player().playbackState(), media::PlaybackState::Stopped);
    }
}

TEST_F(GUIPlayerViewTest, BufferingShowsTheSpinner)
{
    view->playUrl("http://127.0.0.1/v.mp4");
    player().finishPreparing(60);
    player().reportBuffered(40);
    EXPECT_TRUE(view->activityIndicator()->isAnimating());
    player().reportBuffered(100);
    EXPECT_FALSE(view->activityIndicator()->isAnimating());
}

TEST_F(GUIPlayerViewTest, AnotherPlayersNewsIsNotOurs)
{
    view->playUrl("http://127.0.0.1/v.mp4");
    media::ScriptedStreamPlayer other;
    other.setContentURL("x");
    other.prepareToPlay();
    other.finishPreparing(5);
    other.fail();
    EXPECT_TRUE(view->activityIndicator()->isAnimating());
    EXPECT_TRUE(owner->calls.empty());
}

TEST_F(GUIPlayerViewTest, BarHidesThreeSecondsAfterTheLastTouch)
{
    advance(2.0);
    EXPECT_EQ(bar().alpha(), 1);
    view->showControllers();
    advance(0.2 + 2.9);
    EXPECT_EQ(bar().alpha(), 1);
    advance(0.2);
    EXPECT_EQ(bar().alpha(), 0);
    // A tap anywhere brings it back.
    view->showControllers();
    EXPECT_EQ(bar().alpha(), 1);
}

TEST_F(GUIPlayerViewTest, CleanStopsEverything)
{
    view->playUrl("http://127.0.0.1/v.mp4");
    player().finishPreparing(60);
    auto timer = view->progressTimer();
    view->clean();
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(player().playbackState(), media::PlaybackState::Stopped);
    EXPECT_EQ(env().notificationCenter().observerCount(media::StreamPlayer::kFailedNotification), 0u);
    EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());
}

// A recording played by libmpv to its end: the bar keeps its whole time, and
// the play button plays it again from the start.
class GUIPlayerViewPlaybackTest : public EnvironmentTest {
protected:
    GUIPlayerViewPlaybackTest()
    {
        media::StreamPlayer::setFactory([] {
            return std::make_shared<media::MpvStreamPlayer>(media::MpvStreamPlayer::Options { .audio = false });
        });
        view = GUIPlayerView::initWithFrame({ 0, 0, 375, 210.9375 });
        view->setDelegate(owner);
        window->setHidden(false);
        window->addSubview(view);
    }
    int count(const char* call) const { return int(std::count(owner->calls.begin(), owner->calls.end(), call)); }

    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<GUIPlayerView> view;
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
};

TEST_F(GUIPlayerViewPlaybackTest, AFinishedRecordingShowsItsTimeAndPlaysAgain)
{
    testing_support::TempDir dir;
    const std::string clip = dir.path() + "/lesson.mp4";
    ASSERT_TRUE(media::writeTestClip(clip, 2.0, 320, 180, 20, true));
    auto& bar = *view->controller();
    auto prepared = 0;
    auto token = os::Environment::current().notificationCenter().addObserver(
        media::StreamPlayer::kPreparedNotification, view->player().get(), [&](const os::Notification&) { ++prepared; });

    view->playUrl(clip);
    ASSERT_TRUE(runUntil([&] { return prepared == 1; }, 20));
    advance(0.3);
    EXPECT_EQ(bar.remainingTimeLabel()->text(), "00:02");
    ASSERT_TRUE(runUntil([&] { return count("didEnd") == 1; }, 20));
    advance(0.3);
    EXPECT_EQ(bar.currentTimeLabel()->text(), "00:02") << "not the live label";
    EXPECT_EQ(bar.remainingTimeLabel()->text(), "00:02");
    EXPECT_FALSE(bar.progressIndicator()->isHidden());
    EXPECT_NEAR(bar.progressIndicator()->value(), 1.0, 1e-9);
    EXPECT_FALSE(bar.playButton()->isSelected());
    advance(5.0);
    EXPECT_EQ(bar.currentTimeLabel()->text(), "00:02") << "and it stays";
    ASSERT_TRUE(ui::testing::tap(*view));
    advance(0.3);
    ui::testing::renderPng(*view, "player/recording-finished");

    // The play button (through its bar, shown again by a tap) plays it again.
    ASSERT_TRUE(ui::testing::tap(*view));
    ASSERT_TRUE(ui::testing::tap(*bar.playButton()));
    EXPECT_TRUE(bar.playButton()->isSelected());
    ASSERT_TRUE(runUntil([&] { return prepared == 2; }, 20));
    EXPECT_EQ(view->player()->playbackState(), media::PlaybackState::Playing);
    EXPECT_LT(view->player()->currentPlaybackTime(), 1.0);
    ASSERT_TRUE(runUntil([&] { return count("didEnd") == 2; }, 20));
    view->clean();
}

TEST(GUISliderColour, BufferBarIsTheTintWithLessSaturation)
{
    auto c = GUISlider::desaturated(ui::Color::rgb(0, 209, 134), 0.6);
    // Same brightness (the largest component), 60 % of the saturation.
    EXPECT_NEAR(c.g(), 209 / 255.0, 1e-9);
    EXPECT_NEAR(1 - c.r() / c.g(), 0.6, 1e-9);
    EXPECT_NEAR(c.alpha(), 1, 1e-9);
    auto grey = GUISlider::desaturated(ui::Color::white(0.5), 0.6);
    EXPECT_NEAR(grey.r(), 0.5, 1e-9);
}

// A recording streamed over the web, as a recorded video or a courseware
// clip is, shows upright whichever way the phone that made it was held.
TEST_F(GUIPlayerViewPlaybackTest, AStreamedPhoneClipShowsUprightWhicheverWayItWasTurned)
{
    struct Case {
        int degrees;
        std::array<int, 4> quarters;
        bool tall;
    };
    const Case cases[] = {
        { 0, { 0, 1, 2, 3 }, false },
        { 90, { 2, 0, 3, 1 }, true },
        { 180, { 3, 2, 1, 0 }, false },
        { 270, { 1, 3, 0, 2 }, true },
    };
    testing_support::TempDir dir;
    testing_support::LoopbackServer server(true);
    for (const auto& c : cases) {
        const std::string name = "turn" + std::to_string(c.degrees) + ".mp4";
        const std::string clip = dir.path() + "/" + name;
        ASSERT_TRUE(testing_support::writeQuarterClip(clip, { .width = 64, .height = 36, .frames = 10 }));
        ASSERT_TRUE(testing_support::setTrackMatrix(clip, testing_support::rotationMatrix(c.degrees, 64, 36)));
        std::ifstream in(clip, std::ios::binary);
        server.reply("/" + name, std::string(std::istreambuf_iterator<char>(in), {}), 200, "video/mp4");
    }
    server.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        auto shown = GUIPlayerView::initWithFrame({ 0, 0, 375, 210.9375 });
        shown->playUrl(server.url("/turn" + std::to_string(c.degrees) + ".mp4"));
        auto& mpv = static_cast<media::MpvStreamPlayer&>(*shown->player());
        ASSERT_TRUE(runUntil([&] { return mpv.renderedFrameCount() > 0; }, 20));
        auto picture = std::static_pointer_cast<ui::ImageView>(mpv.view())->image();
        ASSERT_TRUE(picture);
        const auto reading = testing_support::readQuarters(*picture);
        EXPECT_EQ(reading.quarters, c.quarters);
        EXPECT_EQ(reading.boxHeight > reading.boxWidth, c.tall) << reading.boxWidth << "x" << reading.boxHeight;
        shown->clean();
    }
}

} // namespace
