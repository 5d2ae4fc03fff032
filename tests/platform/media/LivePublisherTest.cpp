// The live publisher against a real RTMP server (nginx with its RTMP module
// on a loopback port): states, announcements and the stream read back.

#include "platform/media/LivePublisher.h"

#include "platform/media/FrameSourceCamera.h"
#include "platform/media/MediaProbe.h"
#include "platform/media/MpvStreamPlayer.h"
#include "platform/os/FileUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "support/EnvironmentTest.h"
#include "support/NginxRtmpServer.h"

#include <algorithm>
#include <mutex>

namespace {

using media::LivePublisher;

// Green on the left half and blue on the right, all pixels opaque.
ui::ImagePtr bars(int width, int height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = x < width / 2 ? 0xFF00D186u : 0xFF3366CCu;
    return ui::Image::create(width, height, 1, std::move(pixels));
}

// A 4:3 camera picture: a red circle on blue, in its centre.
ui::ImagePtr circle(int width, int height, int radius)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Comparing squared distances needs no square root. The edge is included, so a radius
            // of 150 gives a circle 301 pixels across.
            const int dx = x - width / 2, dy = y - height / 2;
            pixels[static_cast<std::size_t>(y) * width + x]
                = dx * dx + dy * dy <= radius * radius ? 0xFFE53935u : 0xFF1E88E5u;
        }
    return ui::Image::create(width, height, 1, std::move(pixels));
}

// The width and height of the red part of a picture.
std::pair<int, int> redExtent(const ui::Image& picture)
{
    // The bounds start inside out, so the first red pixel sets all four. With no red at all the
    // result is negative, for example -320 by -180 for a picture of that size, which a caller's
    // minimum check catches.
    int left = picture.pixelWidth(), right = -1, top = picture.pixelHeight(), bottom = -1;
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const auto c = picture.colorAt(x, y);
            // The limits are loose because video coding shifts colours. The circle's red starts
            // near 0.9 with blue near 0.2, and the background is about the reverse.
            if (c.r() > 0.6 && c.b() < 0.45) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    return { right - left + 1, bottom - top + 1 };
}

// Gives each test a publisher fed by a camera at short intervals, and records what it reports in
// two ways. State changes go to states_ under mutex_, so the handler may run on another thread;
// read them through states(). Notifications go to announced_ without a lock, which relies on their
// arriving on the thread that pumps the loop.
class LivePublisherTest : public testing_support::EnvironmentTest {
protected:
    void SetUp() override
    {
        camera_ = std::make_shared<media::FrameSourceCamera>(std::vector<ui::ImagePtr> { bars(640, 360) }, 0.05);
        publisher_ = LivePublisher::create({}, camera_);
        publisher_->setOrientationLocked(false);
        publisher_->setVideoZoomFactor(2.5, { 180, 320 });
        publisher_->setStateHandler([this](int state) {
            std::lock_guard lock(mutex_);
            states_.push_back(state);
        });
        // Observing this publisher's address as the sender keeps announcements by other publishers
        // out of the record.
        for (const char* name : { LivePublisher::kStartedNotification, LivePublisher::kErrorNotification })
            tokens_.push_back(env().notificationCenter().addObserver(
                name, publisher_.get(), [this](const os::Notification& n) { announced_.push_back(n.name); }));
    }
    void TearDown() override
    {
        // The observers capture this fixture and are registered for the publisher's address, so
        // they go first and nothing is recorded while the publisher is torn down.
        tokens_.clear();
        publisher_.reset();
    }
    std::vector<int> states()
    {
        // Returns a copy made under the lock, so the comparison that follows works on a list that
        // no longer changes.
        std::lock_guard lock(mutex_);
        return states_;
    }

    std::shared_ptr<media::FrameSourceCamera> camera_;
    std::shared_ptr<LivePublisher> publisher_;
    std::vector<os::NotificationCenter::Token> tokens_;
    std::vector<std::string> announced_;
    std::mutex mutex_;
    std::vector<int> states_;
};

TEST_F(LivePublisherTest, PublishesTheCameraAs720pH264ThatCanBeReadBack)
{
    if (auto reason = testing_support::NginxRtmpServer::unavailableReason(); !reason.empty())
        GTEST_SKIP() << reason;
    testing_support::NginxRtmpServer server;
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;

    EXPECT_EQ(publisher_->rtmpSessionState(), LivePublisher::kNone);
    camera_->pushFrame(bars(640, 360));
    publisher_->startRtmpSession(server.rtmpUrl(), "lesson-1");
    // The state changes inside the call, before the loop has run, so a caller can show progress
    // straight away.
    EXPECT_EQ(publisher_->rtmpSessionState(), LivePublisher::kStarting);
    // Either notification ends the wait, and the next check tells success from error. On a
    // time-out the server's log is printed.
    ASSERT_TRUE(runUntil([&] { return !announced_.empty(); }, 20)) << server.errorLog();
    EXPECT_EQ(announced_, std::vector<std::string> { "rtmpStarted" });
    EXPECT_EQ(publisher_->rtmpSessionState(), LivePublisher::kStarted);

    auto probe = media::probeMedia(server.rtmpUrl() + "/lesson-1", 5.0);
    EXPECT_TRUE(probe.opened) << probe.error;
    EXPECT_EQ(probe.videoCodec, "h264");
    // The camera's pictures are 640 by 360, so 1280 by 720 is the stream's own size and does not
    // follow the source.
    EXPECT_EQ(probe.width, 1280);
    EXPECT_EQ(probe.height, 720);
    EXPECT_EQ(probe.audioCodec, "aac");
    EXPECT_GT(probe.videoPackets, 5);

    publisher_->endRtmpSession();
    ASSERT_TRUE(runUntil([&] { return publisher_->rtmpSessionState() == LivePublisher::kEnded; }, 10));
    // Starting, started and ended, each reported once and in this order.
    EXPECT_EQ(states(), (std::vector<int> { 2, 3, 4 }));
    EXPECT_GT(publisher_->framesSent(), 10);
    // One encoding time is kept for each frame sent.
    EXPECT_EQ(publisher_->encodeTimes().size(), static_cast<std::size_t>(publisher_->framesSent()));

    // The same publisher starts again after an end.
    publisher_->startRtmpSession(server.rtmpUrl(), "lesson-2");
    // The list still holds the announcement of the first session, so the second start makes it
    // two.
    ASSERT_TRUE(runUntil([&] { return announced_.size() == 2; }, 20));
    publisher_->endRtmpSession();
    ASSERT_TRUE(runUntil([&] { return publisher_->rtmpSessionState() == LivePublisher::kEnded; }, 10));
}

TEST_F(LivePublisherTest, AnAddressWithoutServerEndsInError)
{
    // The test counts on no server listening at this loopback port, so the connection has to fail.
    publisher_->startRtmpSession("rtmp://127.0.0.1:9/live", "x");
    ASSERT_TRUE(runUntil([&] { return !announced_.empty(); }, 20));
    EXPECT_EQ(announced_, std::vector<std::string> { "rtmpError" });
    // Starting, then error. An attempt that fails never passes through started or ended.
    EXPECT_EQ(states(), (std::vector<int> { 2, 5 }));
    EXPECT_EQ(publisher_->rtmpSessionState(), LivePublisher::kError);
}

TEST_F(LivePublisherTest, PressingStartTwiceStartsOneStream)
{
    publisher_->startRtmpSession("rtmp://127.0.0.1:9/live", "x");
    publisher_->startRtmpSession("rtmp://127.0.0.1:9/live", "x");
    ASSERT_TRUE(runUntil([&] { return !announced_.empty(); }, 20));
    // The condition is never true, so this just pumps the loop for 0.2 seconds, and a second
    // attempt would have time to add its states to the list.
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(states(), (std::vector<int> { 2, 5 }));
}

TEST(LivePublisherSource, TheStreamsShapeIsCutFromTheCentreAndZoomedAboutThePoint)
{
    using R = LivePublisher::SourceRect;
    // Worked by hand for a 16:9 target. A frame 640 wide keeps 640 * 9 / 16 = 360 rows, and (480 -
    // 360) / 2 puts the band at 60. The portrait frame keeps 405 rows from 437.5, rounded to 438.
    // Zoom 2 halves both sides. The point 187.5, 333.5 acts as the centre, while a corner point
    // moves the cut only as far as the band's own edge.
    const struct {
        const char* what;
        int fw, fh;
        double zoom;
        ui::Point point;
        R expected;
    } cases[] = {
        { "16:9 frame, whole", 1280, 720, 1, { 187.5, 333.5 }, { 0, 0, 1280, 720 } },
        { "4:3 frame: the middle band", 640, 480, 1, { 187.5, 333.5 }, { 0, 60, 640, 360 } },
        { "portrait frame: the middle band", 720, 1280, 1, { 187.5, 333.5 }, { 0, 438, 720, 405 } },
        { "wider than 16:9: the middle part", 2000, 720, 1, { 187.5, 333.5 }, { 360, 0, 1280, 720 } },
        { "4:3 zoomed about the centre", 640, 480, 2, { 187.5, 333.5 }, { 160, 150, 320, 180 } },
        { "4:3 zoomed at a corner stays inside the band", 640, 480, 2, { 0, 0 }, { 0, 60, 320, 180 } },
    };
    for (const auto& c : cases) {
        const R got = LivePublisher::sourceRect(c.fw, c.fh, 1280, 720, c.zoom, c.point);
        EXPECT_EQ((std::vector<int> { got.x, got.y, got.width, got.height }),
            (std::vector<int> { c.expected.x, c.expected.y, c.expected.width, c.expected.height }))
            << c.what;
    }
}

TEST_F(LivePublisherTest, AFourByThreeCameraKeepsItsShapeInTheStreamAPlayerReads)
{
    if (auto reason = testing_support::NginxRtmpServer::unavailableReason(); !reason.empty())
        GTEST_SKIP() << reason;
    testing_support::NginxRtmpServer server;
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    // A camera and publisher of its own, since the fixture's publisher is zoomed to 2.5 and would
    // cut into the circle. Here the circle covers rows 90 to 390, inside the band of rows 60 to
    // 420 that the stream keeps.
    auto camera = std::make_shared<media::FrameSourceCamera>(std::vector<ui::ImagePtr> { circle(640, 480, 150) }, 0.05);
    auto publisher = LivePublisher::create({}, camera);
    publisher->startRtmpSession(server.rtmpUrl(), "round");
    ASSERT_TRUE(runUntil([&] { return publisher->rtmpSessionState() == LivePublisher::kStarted; }, 20))
        << server.errorLog();

    // Another player reads the broadcast back.
    media::MpvStreamPlayer player(media::MpvStreamPlayer::Options { .audio = false });
    player.view()->setFrame({ 0, 0, 320, 180 });
    player.setContentURL(server.rtmpUrl() + "/round");
    player.setShouldAutoplay(true);
    player.prepareToPlay();
    // Waits for several rendered frames, so that the view holds a decoded picture when it is read.
    ASSERT_TRUE(runUntil([&] { return player.renderedFrameCount() > 3; }, 30));
    // The cast is unchecked: it relies on the player's view really being an ImageView.
    auto frame = std::static_pointer_cast<ui::ImageView>(player.view())->image();
    ASSERT_TRUE(frame);
    const std::string folder = std::string(QM_TEST_OUTPUT_DIR) + "/media";
    os::file::makeDirectories(folder);
    // Saved before the shape is measured, so the picture is there to look at when a check below
    // fails.
    if (auto png = frame->pngData())
        os::file::writeAtomically(folder + "/live-frame-4x3-camera.png", *png);

    const auto [width, height] = redExtent(*frame);
    ASSERT_GT(height, 100) << "the circle is in the picture";
    // Squeezing the whole 4:3 picture into 16:9 would give a ratio of about 1.33, far outside the
    // tolerance.
    EXPECT_NEAR(double(width) / height, 1.0, 0.05) << width << " x " << height << ": a circle, not an ellipse";
    // The 4:3 picture's middle band fills the 16:9 stream: the circle spans
    // 300 of its 360 rows.
    EXPECT_NEAR(double(height) / frame->pixelHeight(), 300.0 / 360.0, 0.05);
    player.stop();
    publisher->endRtmpSession();
    // Waits for the end to be reported while the server is still up; leaving the test destroys
    // both.
    ASSERT_TRUE(runUntil([&] { return publisher->rtmpSessionState() == LivePublisher::kEnded; }, 10));
}

TEST_F(LivePublisherTest, ShowsTheCameraInItsPreview)
{
    auto preview = publisher_->previewView();
    ASSERT_TRUE(preview);
    // Neither the fixture nor this test starts the camera, so the publisher has to do it, and
    // without any session being started.
    EXPECT_TRUE(camera_->isRunning());
}

} // namespace
