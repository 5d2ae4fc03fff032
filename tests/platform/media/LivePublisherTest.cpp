// The live publisher against a real RTMP server (nginx with its RTMP module
// on a loopback port): states, announcements and the stream read back.

#include "platform/media/LivePublisher.h"

#include "platform/media/FrameSourceCamera.h"
#include "platform/media/MediaProbe.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "support/EnvironmentTest.h"
#include "support/NginxRtmpServer.h"

#include <algorithm>
#include <mutex>

namespace {

using media::LivePublisher;

ui::ImagePtr bars(int width, int height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = x < width / 2 ? 0xFF00D186u : 0xFF3366CCu;
    return ui::Image::create(width, height, 1, std::move(pixels));
}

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
        for (const char* name : { LivePublisher::kStartedNotification, LivePublisher::kErrorNotification })
            tokens_.push_back(env().notificationCenter().addObserver(
                name, publisher_.get(), [this](const os::Notification& n) { announced_.push_back(n.name); }));
    }
    void TearDown() override
    {
        tokens_.clear();
        publisher_.reset();
    }
    std::vector<int> states()
    {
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
    EXPECT_EQ(publisher_->rtmpSessionState(), LivePublisher::kStarting);
    ASSERT_TRUE(runUntil([&] { return !announced_.empty(); }, 20)) << server.errorLog();
    EXPECT_EQ(announced_, std::vector<std::string> { "rtmpStarted" });
    EXPECT_EQ(publisher_->rtmpSessionState(), LivePublisher::kStarted);

    auto probe = media::probeMedia(server.rtmpUrl() + "/lesson-1", 5.0);
    EXPECT_TRUE(probe.opened) << probe.error;
    EXPECT_EQ(probe.videoCodec, "h264");
    EXPECT_EQ(probe.width, 1280);
    EXPECT_EQ(probe.height, 720);
    EXPECT_EQ(probe.audioCodec, "aac");
    EXPECT_GT(probe.videoPackets, 5);

    publisher_->endRtmpSession();
    ASSERT_TRUE(runUntil([&] { return publisher_->rtmpSessionState() == LivePublisher::kEnded; }, 10));
    EXPECT_EQ(states(), (std::vector<int> { 2, 3, 4 }));
    EXPECT_GT(publisher_->framesSent(), 10);
    EXPECT_EQ(publisher_->encodeTimes().size(), static_cast<std::size_t>(publisher_->framesSent()));

    // The same publisher starts again after an end.
    publisher_->startRtmpSession(server.rtmpUrl(), "lesson-2");
    ASSERT_TRUE(runUntil([&] { return announced_.size() == 2; }, 20));
    publisher_->endRtmpSession();
    ASSERT_TRUE(runUntil([&] { return publisher_->rtmpSessionState() == LivePublisher::kEnded; }, 10));
}

TEST_F(LivePublisherTest, AnAddressWithoutServerEndsInError)
{
    publisher_->startRtmpSession("rtmp://127.0.0.1:9/live", "x");
    ASSERT_TRUE(runUntil([&] { return !announced_.empty(); }, 20));
    EXPECT_EQ(announced_, std::vector<std::string> { "rtmpError" });
    EXPECT_EQ(states(), (std::vector<int> { 2, 5 }));
    EXPECT_EQ(publisher_->rtmpSessionState(), LivePublisher::kError);
}

TEST_F(LivePublisherTest, PressingStartTwiceStartsOneStream)
{
    publisher_->startRtmpSession("rtmp://127.0.0.1:9/live", "x");
    publisher_->startRtmpSession("rtmp://127.0.0.1:9/live", "x");
    ASSERT_TRUE(runUntil([&] { return !announced_.empty(); }, 20));
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(states(), (std::vector<int> { 2, 5 }));
}

TEST_F(LivePublisherTest, ShowsTheCameraInItsPreview)
{
    auto preview = publisher_->previewView();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(camera_->isRunning());
}

} // namespace
