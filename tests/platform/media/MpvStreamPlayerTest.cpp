#include "platform/media/MpvStreamPlayer.h"

#include "platform/media/FrameSourceCamera.h"
#include "platform/media/LivePublisher.h"
#include "platform/media/MediaWriter.h"
#include "platform/os/FileUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"
#include "support/NginxRtmpServer.h"
#include "support/RawTcpServer.h"

#include <fstream>
#include <sstream>

namespace {

using media::MpvStreamPlayer;
using media::PlaybackState;
using media::StreamPlayer;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A 2-second clip made once for the whole suite.
class MpvStreamPlayerTest : public testing_support::EnvironmentTest {
protected:
    static void SetUpTestSuite()
    {
        clipDir_ = new testing_support::TempDir;
        clip_ = clipDir_->path() + "/bars.mp4";
        ASSERT_TRUE(media::writeTestClip(clip_, 2.0, 320, 180, 20, true));
    }
    static void TearDownTestSuite()
    {
        delete clipDir_;
        clipDir_ = nullptr;
    }

    void SetUp() override
    {
        player_ = std::make_shared<MpvStreamPlayer>(MpvStreamPlayer::Options { .audio = false });
        for (const char* name : { StreamPlayer::kPreparedNotification, StreamPlayer::kSeekCompleteNotification,
                 StreamPlayer::kFinishedNotification, StreamPlayer::kFailedNotification,
                 StreamPlayer::kStalledNotification }) {
            tokens_.push_back(env().notificationCenter().addObserver(
                name, player_.get(), [this](const os::Notification& n) { seen_.push_back(shortName(n.name)); }));
        }
    }
    void TearDown() override
    {
        tokens_.clear();
        player_.reset();
    }

    static std::string shortName(const std::string& name) { return name.substr(name.rfind('.') + 1); }
    bool saw(const std::string& name) const { return std::find(seen_.begin(), seen_.end(), name) != seen_.end(); }
    bool waitFor(const std::string& name, double seconds = 20)
    {
        return runUntil([&] { return saw(name); }, seconds);
    }

    static testing_support::TempDir* clipDir_;
    static std::string clip_;
    std::shared_ptr<MpvStreamPlayer> player_;
    std::vector<os::NotificationCenter::Token> tokens_;
    std::vector<std::string> seen_;
};

testing_support::TempDir* MpvStreamPlayerTest::clipDir_ = nullptr;
std::string MpvStreamPlayerTest::clip_;

TEST_F(MpvStreamPlayerTest, PlaysAFileThroughPauseAndSeekToItsEnd)
{
    player_->view()->setFrame({ 0, 0, 160, 90 });
    player_->setContentURL(clip_);
    player_->setShouldAutoplay(false);
    player_->prepareToPlay();
    EXPECT_EQ(player_->duration(), 0);
    ASSERT_TRUE(waitFor("prepared"));
    EXPECT_EQ(player_->playbackState(), PlaybackState::Paused);
    EXPECT_NEAR(player_->duration(), 2.0, 0.2);
    EXPECT_NEAR(player_->playableDuration(), player_->duration(), 0.01);

    player_->play();
    EXPECT_EQ(player_->playbackState(), PlaybackState::Playing);
    ASSERT_TRUE(runUntil([&] { return player_->renderedFrameCount() > 0; }, 20));
    auto picture = std::static_pointer_cast<ui::ImageView>(player_->view())->image();
    ASSERT_TRUE(picture);
    // Drawn at the view's pixel size, from the clip's bars (never black everywhere).
    EXPECT_EQ(picture->pixelWidth(), 320);
    EXPECT_EQ(picture->pixelHeight(), 180);
    EXPECT_NE(picture->colorAt(40, 90), ui::Color::black());

    player_->pause();
    EXPECT_EQ(player_->playbackState(), PlaybackState::Paused);
    player_->setCurrentPlaybackTime(1.5);
    ASSERT_TRUE(waitFor("seekComplete"));
    EXPECT_NEAR(player_->currentPlaybackTime(), 1.5, 0.15);

    player_->play();
    ASSERT_TRUE(waitFor("finished"));
    EXPECT_EQ(player_->playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(player_->duration(), 0);
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(seen_, (std::vector<std::string> { "prepared", "seekComplete", "finished" }));
}

TEST_F(MpvStreamPlayerTest, PlaysTheSameClipOverLoopbackHttp)
{
    testing_support::LoopbackServer server(true);
    server.reply("/bars.mp4", readFile(clip_), 200, "video/mp4");
    server.start();
    player_->setContentURL("http://127.0.0.1:" + std::to_string(server.port()) + "/bars.mp4");
    player_->setShouldAutoplay(true);
    player_->prepareToPlay();
    ASSERT_TRUE(waitFor("prepared"));
    EXPECT_EQ(player_->playbackState(), PlaybackState::Playing);
    EXPECT_NEAR(player_->duration(), 2.0, 0.2);
    ASSERT_TRUE(waitFor("finished"));
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(seen_, (std::vector<std::string> { "prepared", "finished" }));
}

TEST_F(MpvStreamPlayerTest, FailsOnceForWhatCannotPlay)
{
    testing_support::LoopbackServer server;
    server.reply("/notes.mp4", "<html>not a video</html>", 200, "video/mp4");
    server.start();
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    const std::string cases[] = {
        clipDir_->path() + "/missing.mp4", // no such file
        base + "/notes.mp4", // a body that is no media
        base + "/gone.mp4", // 404
        "ftp://example.invalid/a.mp4", // a scheme the player does not open
        "relative/path.mp4",
    };
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        seen_.clear();
        player_->setContentURL(url);
        player_->setShouldAutoplay(true);
        player_->prepareToPlay();
        ASSERT_TRUE(waitFor("failed"));
        runUntil([] { return false; }, 0.2);
        EXPECT_EQ(seen_, std::vector<std::string> { "failed" });
        EXPECT_EQ(player_->playbackState(), PlaybackState::Stopped);
        EXPECT_EQ(player_->duration(), 0);
    }
}

TEST_F(MpvStreamPlayerTest, AStoppedPlayerTellsNothingMore)
{
    player_->setContentURL(clip_);
    player_->setShouldAutoplay(true);
    player_->prepareToPlay();
    ASSERT_TRUE(waitFor("prepared"));
    player_->stop();
    EXPECT_EQ(player_->playbackState(), PlaybackState::Stopped);
    runUntil([] { return false; }, 2.5);
    EXPECT_EQ(seen_, std::vector<std::string> { "prepared" });
}

TEST_F(MpvStreamPlayerTest, ARecordingPlaysAgainAfterItsEnd)
{
    player_->setContentURL(clip_);
    player_->setShouldAutoplay(true);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        player_->prepareToPlay();
        ASSERT_TRUE(runUntil([&] { return std::count(seen_.begin(), seen_.end(), "finished") == round; }, 20));
        EXPECT_EQ(std::count(seen_.begin(), seen_.end(), "prepared"), round);
        EXPECT_FALSE(player_->isLiveStream());
    }
}

TEST_F(MpvStreamPlayerTest, ContentThatNeverLoadsFailsAtTheLimit)
{
    // A server that takes the request and never answers it.
    testing_support::RawTcpServer server([](testing_support::RawTcpServer::Connection& connection) {
        connection.readRequest();
        connection.pause(30);
    });
    player_->setContentURL("http://127.0.0.1:" + std::to_string(server.port()) + "/slow.mp4");
    player_->setShouldAutoplay(true);
    player_->prepareToPlay();
    runUntil([] { return false; }, 0.5);
    advance(19.0);
    EXPECT_TRUE(seen_.empty());
    advance(1.0);
    EXPECT_EQ(seen_, std::vector<std::string> { "failed" });
    EXPECT_EQ(player_->playbackState(), PlaybackState::Stopped);
}

// A broadcast: published to a local RTMP server, played back, then ended.
TEST_F(MpvStreamPlayerTest, ALiveStreamHasNoDurationAndFinishesWhenItsBroadcastEnds)
{
    if (auto reason = testing_support::NginxRtmpServer::unavailableReason(); !reason.empty())
        GTEST_SKIP() << reason;
    testing_support::NginxRtmpServer server;
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    auto camera = std::make_shared<media::FrameSourceCamera>(
        std::vector<ui::ImagePtr> { ui::Image::filled(ui::Color::hex(0x43A047), { 320, 180 }) }, 0.05);
    auto publisher = media::LivePublisher::create({}, camera);
    publisher->startRtmpSession(server.rtmpUrl(), "class-1");
    ASSERT_TRUE(runUntil([&] { return publisher->rtmpSessionState() == media::LivePublisher::kStarted; }, 20))
        << server.errorLog();

    player_->setContentURL(server.rtmpUrl() + "/class-1");
    player_->setShouldAutoplay(true);
    player_->prepareToPlay();
    ASSERT_TRUE(waitFor("prepared", 30));
    EXPECT_TRUE(player_->isLiveStream());
    // While the broadcast runs: no duration, however long it plays, and no stall.
    for (int second = 0; second < 4; ++second) {
        runUntil([] { return false; }, 0.5);
        advance(1.0);
        EXPECT_EQ(player_->duration(), 0);
        EXPECT_EQ(player_->playableDuration(), 0);
    }
    EXPECT_GT(player_->currentPlaybackTime(), 0.5);
    EXPECT_EQ(seen_, std::vector<std::string> { "prepared" });

    // The teacher ends the broadcast: the player stalls, then reports the end.
    publisher->endRtmpSession();
    ASSERT_TRUE(runUntil([&] { return publisher->rtmpSessionState() == media::LivePublisher::kEnded; }, 10));
    for (int second = 0; second < 30 && !saw("finished") && !saw("failed"); ++second) {
        runUntil([] { return false; }, 0.2);
        advance(1.0);
    }
    EXPECT_TRUE(saw("stalled"));
    EXPECT_EQ(seen_.back(), "finished");
    EXPECT_EQ(player_->playbackState(), PlaybackState::Stopped);
    // The player lets go of the server before the server stops.
    player_.reset();
}

TEST(MpvStreamPlayerAddress, AcceptsNetworkAddressesAndAbsolutePaths)
{
    for (const char* ok : { "http://a/b.mp4", "https://a/b.m3u8", "rtmp://127.0.0.1/live/x", "/tmp/a.mp4" })
        EXPECT_TRUE(MpvStreamPlayer::isPlayableAddress(ok)) << ok;
    for (const char* no : { "", "http://", "file:///etc/passwd", "ytdl://x", "av://lavfi:testsrc", "a.mp4", "-" })
        EXPECT_FALSE(MpvStreamPlayer::isPlayableAddress(no)) << no;
}

} // namespace
