/*
 * Drives the mpv player against real clips, loopback servers and a local RTMP broadcast, and
 * judges it by its notices, state and drawn pictures. The fixture makes one clip for the suite and
 * a fresh player for each test, whose notices are gathered by short name in `seen_`. Most tests
 * set the address and autoplay, call `prepareToPlay`, then run the loop until a notice arrives.
 * Two times are in play: `runUntil` gives mpv real time to work, while `advance` moves the virtual
 * clock that the player's time limits follow.
 */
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
#include "support/OrientedClip.h"
#include "support/RawTcpServer.h"
#include "support/ScreenTurns.h"

#include <array>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

using media::MpvStreamPlayer;
using media::PlaybackState;
using media::StreamPlayer;

// Binary mode keeps the bytes as they are, which matters because the result is served as video. A
// file that cannot be opened gives an empty string.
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
        // Held by pointer so the folder can be made and removed with the suite. The tests share
        // the clip inside it and only read it.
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
        // Observed before any test sets an address, so no notice is missed. The player is given as
        // the sender, which keeps the notices of other players made by a test out of `seen_`.
        for (const char* name : { StreamPlayer::kPreparedNotification, StreamPlayer::kSeekCompleteNotification,
                 StreamPlayer::kFinishedNotification, StreamPlayer::kFailedNotification,
                 StreamPlayer::kStalledNotification }) {
            tokens_.push_back(env().notificationCenter().addObserver(
                name, player_.get(), [this](const os::Notification& n) { seen_.push_back(shortName(n.name)); }));
        }
    }
    // The tokens go before the player they were registered for. A test may already have reset
    // `player_`; a second reset does nothing.
    void TearDown() override
    {
        tokens_.clear();
        player_.reset();
    }

    // Keeps what follows the last dot, so "a.b.prepared" gives "prepared". Without a dot, `rfind`
    // gives `npos`, adding one wraps to 0, and the whole name is kept.
    static std::string shortName(const std::string& name) { return name.substr(name.rfind('.') + 1); }
    // Looks through the whole history, not just what is new. A test that waits twice for the same
    // notice must clear `seen_` or count, or the second wait ends at once.
    bool saw(const std::string& name) const { return std::find(seen_.begin(), seen_.end(), name) != seen_.end(); }
    bool waitFor(const std::string& name, double seconds = 20)
    {
        return runUntil([&] { return saw(name); }, seconds);
    }

    static testing_support::TempDir* clipDir_;
    static std::string clip_;
    std::shared_ptr<MpvStreamPlayer> player_;
    std::vector<os::NotificationCenter::Token> tokens_;
    // Short names in order of arrival, repeats included, so comparing the whole list also catches
    // notices that came twice or were not expected.
    std::vector<std::string> seen_;
};

testing_support::TempDir* MpvStreamPlayerTest::clipDir_ = nullptr;
std::string MpvStreamPlayerTest::clip_;

TEST_F(MpvStreamPlayerTest, PlaysAFileThroughPauseAndSeekToItsEnd)
{
    // In points: the picture is expected at 320 by 180 pixels below, two pixels to a point.
    player_->view()->setFrame({ 0, 0, 160, 90 });
    player_->setContentURL(clip_);
    player_->setShouldAutoplay(false);
    player_->prepareToPlay();
    // Preparing goes on in the background, so right after the call the duration is still unknown
    // and reads 0.
    EXPECT_EQ(player_->duration(), 0);
    ASSERT_TRUE(waitFor("prepared"));
    EXPECT_EQ(player_->playbackState(), PlaybackState::Paused);
    EXPECT_NEAR(player_->duration(), 2.0, 0.2);
    // A local file has nothing left to fetch, so all of it counts as playable.
    EXPECT_NEAR(player_->playableDuration(), player_->duration(), 0.01);

    player_->play();
    EXPECT_EQ(player_->playbackState(), PlaybackState::Playing);
    ASSERT_TRUE(runUntil([&] { return player_->renderedFrameCount() > 0; }, 20));
    // The cast is unchecked: it relies on the player's view being an ImageView.
    auto picture = std::static_pointer_cast<ui::ImageView>(player_->view())->image();
    ASSERT_TRUE(picture);
    // Drawn at the view's pixel size, from the clip's bars (never black everywhere).
    EXPECT_EQ(picture->pixelWidth(), 320);
    EXPECT_EQ(picture->pixelHeight(), 180);
    // An eighth of the way across (40 of 320) and halfway down (90 of 180), well inside the
    // picture.
    EXPECT_NE(picture->colorAt(40, 90), ui::Color::black());

    player_->pause();
    EXPECT_EQ(player_->playbackState(), PlaybackState::Paused);
    // Sought while paused, so the position stays where the seek put it and can be compared closely
    // with 1.5.
    player_->setCurrentPlaybackTime(1.5);
    ASSERT_TRUE(waitFor("seekComplete"));
    EXPECT_NEAR(player_->currentPlaybackTime(), 1.5, 0.15);

    player_->play();
    ASSERT_TRUE(waitFor("finished"));
    EXPECT_EQ(player_->playbackState(), PlaybackState::Stopped);
    // The end unloads the clip, so the duration falls back to 0 just as before preparing.
    EXPECT_EQ(player_->duration(), 0);
    // The condition never holds, so this simply runs the loop for 0.3 seconds. A late or doubled
    // notice would land in `seen_` and break the exact comparison that follows.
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
    // Autoplay is on, so the player is already playing once prepared, with no call to `play`.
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
    // One player goes through all of these in turn, so each failure must also leave it fit for the
    // next load. The last is refused because a path has to be absolute.
    const std::string cases[] = {
        clipDir_->path() + "/missing.mp4", // no such file
        base + "/notes.mp4", // a body that is no media
        base + "/gone.mp4", // 404
        "ftp://example.invalid/a.mp4", // a scheme the player does not open
        "relative/path.mp4",
    };
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        // Without this, the wait below would end at once on the failure of the case before.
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
    // Longer than the 2-second clip, so a player that went on in spite of `stop` would have
    // reported "finished" by now.
    runUntil([] { return false; }, 2.5);
    EXPECT_EQ(seen_, std::vector<std::string> { "prepared" });
}

// A playing picture repaints only itself: each frame and each event asks
// for what it changed, never for the whole window. Paused, the player
// watches nothing and wakes nothing; played again, it plays to its end.
TEST_F(MpvStreamPlayerTest, APlayingPictureRepaintsOnlyItselfAndAPausedOneWakesNothing)
{
    using testing_support::ScreenTurns;
    player_->view()->setFrame({ 0, 0, 160, 90 });
    player_->setContentURL(clip_);
    player_->setShouldAutoplay(true);
    player_->prepareToPlay();
    ASSERT_TRUE(waitFor("prepared"));
    ASSERT_TRUE(runUntil([&] { return player_->renderedFrameCount() > 0; }, 20));

    // Counting starts only after the first picture is out, so the drawing that goes with loading
    // is not held against playback.
    ScreenTurns playing;
    const int first = player_->renderedFrameCount();
    ASSERT_TRUE(playing.runUntil(
        loop(), [&] { return player_->renderedFrameCount() >= first + 8; }, 20));
    EXPECT_EQ(playing.wholeFrames, 0) << "frames and events repaint the picture only";

    player_->pause();
    // What mpv still had on its way when it paused arrives first.
    ScreenTurns pausing;
    pausing.runUntil(
        loop(), [] { return false; }, 0.5);
    // A check once a second would wake the loop about five times over this span; one wake-up at
    // most is allowed.
    auto paused = ScreenTurns::idle(loop(), clock(), 5);
    EXPECT_LE(paused.wakeUps, 1) << "a paused player checks nothing once a second";
    EXPECT_EQ(paused.wholeFrames, 0);
    EXPECT_EQ(player_->playbackState(), PlaybackState::Paused);

    player_->play();
    ASSERT_TRUE(waitFor("finished"));
    // The full list also shows that the pause was not taken for a stall and that playing on did
    // not prepare the clip again.
    EXPECT_EQ(seen_, (std::vector<std::string> { "prepared", "finished" }));
}

TEST_F(MpvStreamPlayerTest, ARecordingPlaysAgainAfterItsEnd)
{
    player_->setContentURL(clip_);
    player_->setShouldAutoplay(true);
    // The address is set once, outside the loop: the second `prepareToPlay` has to load the same
    // content again by itself.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        player_->prepareToPlay();
        // Counted rather than awaited by name, because the first round's "finished" is still in
        // `seen_` during the second.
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
        // Holds the connection open, so the load ends through the player's own limit and not
        // through a closed connection.
        connection.pause(30);
    });
    player_->setContentURL("http://127.0.0.1:" + std::to_string(server.port()) + "/slow.mp4");
    player_->setShouldAutoplay(true);
    player_->prepareToPlay();
    // Real time first, so that the request is under way before the virtual clock jumps.
    runUntil([] { return false; }, 0.5);
    // The limit is 20 virtual seconds: at 19 nothing may have been reported, and the one second
    // added next makes 20 and brings the failure.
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
    // The player is pointed at the stream only once the broadcast is up; before that there would
    // be nothing to play at its address.
    ASSERT_TRUE(runUntil([&] { return publisher->rtmpSessionState() == media::LivePublisher::kStarted; }, 20))
        << server.errorLog();

    // The stream's name, as given to the publisher, follows the server's address.
    player_->setContentURL(server.rtmpUrl() + "/class-1");
    player_->setShouldAutoplay(true);
    player_->prepareToPlay();
    ASSERT_TRUE(waitFor("prepared", 30));
    EXPECT_TRUE(player_->isLiveStream());
    // While the broadcast runs: no duration, however long it plays, and no stall.
    // The watchdog looks once a second, so each virtual second is given a real
    // one: a loaded machine's picture then has the time it has in the app.
    for (int second = 0; second < 4; ++second) {
        runUntil([] { return false; }, 1.0);
        advance(1.0);
        EXPECT_EQ(player_->duration(), 0);
        EXPECT_EQ(player_->playableDuration(), 0);
    }
    // The position moves on although the duration stays 0.
    EXPECT_GT(player_->currentPlaybackTime(), 0.5);
    EXPECT_EQ(seen_, std::vector<std::string> { "prepared" });

    // The teacher ends the broadcast: the player stalls, then reports the end.
    publisher->endRtmpSession();
    ASSERT_TRUE(runUntil([&] { return publisher->rtmpSessionState() == media::LivePublisher::kEnded; }, 10));
    // At most 30 virtual seconds, which cost about 6 real ones at 0.2 each. A failure ends the
    // loop too, so the checks below report it without waiting out the rest.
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

// What a phone writes into a clip's track header, turned each way: the
// picture is drawn upright and the right way round, sideways clips as tall
// pictures.
TEST_F(MpvStreamPlayerTest, DrawsEveryTurnOfAPhoneClipUpright)
{
    using testing_support::rotationMatrix;
    // `quarters` says which coded quarter is seen at each place. For 90 degrees it is 2, 0, 3, 1:
    // blue, coded bottom left, is seen top left, and red has moved to the top right, which is a
    // quarter turn clockwise. The 64 by 36 picture then stands 36 wide and 64 tall, hence `tall`.
    struct Case {
        int degrees;
        std::array<int, 4> quarters; // top left, top right, bottom left, bottom right
        bool tall;
    };
    // Quarters as coded: 0 red top left, 1 green top right, 2 blue bottom left, 3 white bottom right.
    const Case cases[] = {
        { 0, { 0, 1, 2, 3 }, false },
        { 90, { 2, 0, 3, 1 }, true },
        { 180, { 3, 2, 1, 0 }, false },
        { 270, { 1, 3, 0, 2 }, true },
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const std::string path = dir.path() + "/turn" + std::to_string(c.degrees) + ".mp4";
        ASSERT_TRUE(testing_support::writeQuarterClip(path, { .width = 64, .height = 36, .frames = 4 }));
        // Only the header of the finished file changes. The coded frames are the same in all four
        // cases, so the turn seen in the picture is the player's doing.
        ASSERT_TRUE(testing_support::setTrackMatrix(path, rotationMatrix(c.degrees, 64, 36)));
        // A square view, one with the shape of the unturned clip (16 to 9), and one not laid out
        // yet, with no size at all.
        for (const auto& frame : { ui::Rect { 0, 0, 100, 100 }, ui::Rect { 0, 0, 160, 90 }, ui::Rect {} }) {
            auto player = std::make_shared<MpvStreamPlayer>(MpvStreamPlayer::Options { .audio = false });
            player->view()->setFrame(frame);
            player->setContentURL(path);
            // The clip is never started, so the first frame must be drawn while the player is
            // paused.
            player->setShouldAutoplay(false);
            player->prepareToPlay();
            ASSERT_TRUE(runUntil([&] { return player->renderedFrameCount() > 0; }, 20));
            auto picture = std::static_pointer_cast<ui::ImageView>(player->view())->image();
            ASSERT_TRUE(picture);
            const auto reading = testing_support::readQuarters(*picture);
            EXPECT_EQ(reading.quarters, c.quarters) << frame.size.width;
            // The shape is taken from the area the quarters cover, since the picture itself may
            // follow the view: a tall clip must look tall in a square view too.
            EXPECT_EQ(reading.boxHeight > reading.boxWidth, c.tall)
                << reading.boxWidth << "x" << reading.boxHeight << " in " << frame.size.width;
        }
    }
}

// Whatever a file's header or frames say about shape and turn, playing it
// never ends the process: it plays, or it fails through the failure notice.
TEST_F(MpvStreamPlayerTest, OddShapesAndMatricesPlayOrFailWithoutEndingTheProcess)
{
    using testing_support::ClipFormat;
    using testing_support::DisplayMatrix;
    // Track matrices use fixed-point numbers: 1.0 is 0x10000 in the 16.16 entries and 0x40000000
    // in the last column, which is 2.30. Half the root of two, 0.70711 times 65536, rounds to
    // 46341.
    constexpr std::int32_t kOne = 0x10000;
    constexpr std::int32_t kW = 0x40000000;
    constexpr std::int32_t kHalfRoot2 = 46341;
    struct Case {
        const char* name;
        ClipFormat format;
        std::optional<DisplayMatrix> matrix;
        // -1 marks a case that sets no display size. 0 cannot serve for that, because a size of 0
        // by 0 is itself one of the cases.
        int displayWidth = -1;
        int displayHeight = -1;
    };
    // The entries run row by row, with the shift in the last row. In "mirrored", x becomes 64 - x,
    // so a point at 10 lands at 54; without the shift of 64 the picture would lie at negative
    // positions.
    const Case cases[] = {
        { "mirrored", {}, DisplayMatrix { -kOne, 0, 0, 0, kOne, 0, 64 * kOne, 0, kW } },
        { "upside down mirrored", {}, DisplayMatrix { kOne, 0, 0, 0, -kOne, 0, 0, 36 * kOne, kW } },
        { "turned and mirrored", {}, DisplayMatrix { 0, kOne, 0, kOne, 0, 0, 0, 0, kW } },
        { "45 degrees", {}, DisplayMatrix { kHalfRoot2, kHalfRoot2, 0, -kHalfRoot2, kHalfRoot2, 0, 0, 0, kW } },
        { "135 degrees", {}, DisplayMatrix { -kHalfRoot2, kHalfRoot2, 0, -kHalfRoot2, -kHalfRoot2, 0, 0, 0, kW } },
        { "all zero", {}, DisplayMatrix {} },
        { "stretched a hundredfold", {}, DisplayMatrix { 100 * kOne, 0, 0, 0, kOne, 0, 0, 0, kW } },
        { "squeezed a hundredfold", {}, DisplayMatrix { kOne, 0, 0, 0, 100 * kOne, 0, 0, 0, kW } },
        { "turned and stretched", {}, DisplayMatrix { 0, 50 * kOne, 0, -kOne, 0, 0, 0, 0, kW } },
        { "display size 65535 x 1", {}, std::nullopt, 65535, 1 },
        { "display size 1 x 65535", {}, std::nullopt, 1, 65535 },
        { "display size 0 x 0", {}, std::nullopt, 0, 0 },
        { "one pixel", { .width = 1, .height = 1, .codec = "mjpeg" }, std::nullopt },
        { "odd size", { .width = 3, .height = 5, .codec = "mjpeg" }, std::nullopt },
        { "odd size turned", { .width = 33, .height = 17, .codec = "mjpeg" },
            DisplayMatrix { 0, kOne, 0, -kOne, 0, 0, 0, 0, kW } },
        { "two pixels", { .width = 2, .height = 2 }, std::nullopt },
        { "a line", { .width = 1024, .height = 2 }, std::nullopt },
        { "a column turned", { .width = 2, .height = 1024 }, DisplayMatrix { 0, -kOne, 0, kOne, 0, 0, 0, 0, kW } },
        { "pixels 1:100", { .sampleAspectNum = 1, .sampleAspectDen = 100 }, std::nullopt },
        { "pixels 100:1", { .sampleAspectNum = 100, .sampleAspectDen = 1 }, std::nullopt },
        { "pixels 1:100 turned", { .sampleAspectNum = 1, .sampleAspectDen = 100 },
            DisplayMatrix { 0, kOne, 0, -kOne, 0, 0, 0, 0, kW } },
    };
    testing_support::TempDir dir;
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is built before the path is added, so the first file is odd0. Each path keeps
        // the index of its case, which the second loop relies on for its labels.
        paths.push_back(dir.path() + "/odd" + std::to_string(paths.size()) + ".mp4");
        ASSERT_TRUE(testing_support::writeQuarterClip(paths.back(), c.format));
        if (c.matrix || c.displayWidth >= 0) {
            // Matrix and display size are written by one call, so a case that sets only the size
            // passes a matrix without a turn.
            const DisplayMatrix keep = c.matrix.value_or(testing_support::rotationMatrix(0, 0, 0));
            ASSERT_TRUE(testing_support::setTrackMatrix(paths.back(), keep, c.displayWidth, c.displayHeight));
        }
    }
    // Each clip through a player of its own, in a view of its own size, of
    // one point, or not laid out yet, by turns. A clip too thin to draw at
    // the view's size plays undrawn, and ends at its end or, when nothing
    // moves on, at the player's stall limit.
    const ui::Rect frames[] = { { 0, 0, 100, 100 }, { 0, 0, 1, 1 }, {} };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // The view follows from the index: cases 0, 3 and 6 get 100 by 100, cases 1, 4 and 7 a
        // single point, cases 2, 5 and 8 no size. Inserting a case therefore shifts the views of
        // those after it.
        const ui::Rect frame = frames[i % 3];
        SCOPED_TRACE(std::string(cases[i].name) + " in a view " + std::to_string(int(frame.size.width)) + " wide");
        // Both limits run on the virtual clock, which the loop below moves a second for each 0.1
        // real seconds. Sixty leaves the load about 6 real seconds, while 2 ends a stuck clip
        // within a few steps.
        auto player = std::make_shared<MpvStreamPlayer>(
            MpvStreamPlayer::Options { .audio = false, .prepareLimitSeconds = 60, .stallLimitSeconds = 2 });
        std::vector<std::string> heard;
        // Declared after the player and `heard`, so the tokens are destroyed first and the
        // lambda's reference to `heard` stays valid as long as it can be called.
        std::vector<os::NotificationCenter::Token> tokens;
        for (const char* name : { StreamPlayer::kFailedNotification, StreamPlayer::kFinishedNotification })
            tokens.push_back(env().notificationCenter().addObserver(
                name, player.get(), [&](const os::Notification& n) { heard.push_back(shortName(n.name)); }));
        player->view()->setFrame(frame);
        player->setShouldAutoplay(true);
        player->setContentURL(paths[i]);
        player->prepareToPlay();
        // A drawn frame, a failure and a normal end all count. The cases do not say which one is
        // right for a given clip, only that one of them comes.
        auto done = [&] { return player->renderedFrameCount() > 0 || !heard.empty(); };
        for (int step = 0; step < 200 && !done(); ++step) {
            // Real time lets mpv decode and report; the virtual second after it lets the player's
            // limits run out. With 200 steps a clip has about 20 real seconds.
            runUntil(done, 0.1);
            advance(1.0);
        }
        EXPECT_TRUE(done()) << "neither drawn nor ended";
    }
}

// A downloaded voice message or video whose bytes are a list of other
// addresses is refused through the failure notice, and nothing it names is
// requested or opened: a local file plays as media only.
TEST_F(MpvStreamPlayerTest, ALocalFileThatListsOtherAddressesFailsWithoutOpeningThem)
{
    testing_support::LoopbackServer server;
    const std::string clip = readFile(clip_);
    // Every address answers with a clip that does play, so a list that was followed would show
    // itself as playback as well as in the request count.
    for (const char* path : { "/a.mp4", "/b.mp4", "/seg.ts", "/v.m3u8", "/c.mp4", "/d.mp4", "/e.mp4", "/f.mp4" })
        server.reply(path, clip, 200, "video/mp4");
    server.start();
    const std::string host = server.base();
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        { "M3U", "#EXTM3U\n#EXTINF:2,bars\n" + host + "/a.mp4\n" },
        { "M3U without a header", host + "/b.mp4\n" },
        { "M3U naming a local file", "#EXTM3U\n#EXTINF:2,bars\nfile://" + clip_ + "\n" },
        { "M3U naming a local path", "#EXTM3U\n" + clip_ + "\n" },
        { "HLS media list",
            "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:2.0,\n" + host
                + "/seg.ts\n#EXT-X-ENDLIST\n" },
        { "HLS media list of a local file",
            "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n" + clip_ + "\n#EXT-X-ENDLIST\n" },
        { "HLS master list", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100000\n" + host + "/v.m3u8\n" },
        { "mpv EDL", "# mpv EDL\n" + host + "/c.mp4\n" },
        { "mpv EDL of a local file", "# mpv EDL\n" + clip_ + ",0,1\n" },
        { "edl address as text", "edl://" + host + "/d.mp4\n" },
        { "memory address as text", "memory://#EXTM3U\n" + host + "/e.mp4\n" },
        { "PLS", "[playlist]\nNumberOfEntries=1\nFile1=" + host + "/f.mp4\n" },
        { "concat list", "ffconcat version 1.0\nfile '" + clip_ + "'\nfile '" + host + "/a.mp4'\n" },
        { "SDP", "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=x\nc=IN IP4 127.0.0.1\nt=0 0\nm=video 5004 RTP/AVP 96\n" },
    };
    testing_support::TempDir dir;
    int index = 0;
    for (const auto& c : cases) {
        // The same bytes under three names, so the refusal cannot hang on the extension: a list
        // that calls itself .mp4 must fail like one named .m3u8.
        for (const char* extension : { "", ".m3u8", ".mp4" }) {
            SCOPED_TRACE(std::string(c.name) + " as " + (*extension ? extension : "a file without extension"));
            const std::string path = dir.path() + "/cached" + std::to_string(index++) + extension;
            // The unnamed stream closes with this statement, so the file is complete before the
            // player opens it.
            std::ofstream(path, std::ios::binary) << c.bytes;
            seen_.clear();
            player_->setContentURL(path);
            player_->setShouldAutoplay(true);
            player_->prepareToPlay();
            // Waits for any notice, not just "failed": a list that wrongly gets as far as
            // "prepared" ends the wait too, and the next line shows it.
            EXPECT_TRUE(runUntil([&] { return !seen_.empty(); }, 20));
            EXPECT_EQ(seen_, std::vector<std::string> { "failed" });
            // The lists that name the local clip make no request to the server, so for them the
            // failure and the missing picture are the evidence that it was not played.
            EXPECT_EQ(player_->renderedFrameCount(), 0);
            player_->stop();
        }
    }
    // Checked once, after all the cases and names, so it covers every load above.
    EXPECT_EQ(server.requestCount(), 0u);
}

// A live list the app asked for by its address still plays, its parts
// fetched from where it names them over the web; a list that names a local
// file from the web is refused.
TEST_F(MpvStreamPlayerTest, AStreamListTheAppAskedForPlaysAndNamesNoLocalFile)
{
    testing_support::TempDir dir;
    const std::string segment = dir.path() + "/seg.ts";
    ASSERT_TRUE(media::writeTestClip(segment, 1.0, 160, 90, 10, false));
    testing_support::LoopbackServer server;
    server.reply("/seg.ts", readFile(segment), 200, "video/mp2t");
    const std::string list = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n";
    // The segment is named relative to the list, so it is fetched from /seg.ts on the same server.
    server.reply("/live.m3u8", list + "#EXTINF:1.0,\nseg.ts\n#EXT-X-ENDLIST\n", 200, "application/vnd.apple.mpegurl");
    // Names the very segment that plays through the other list, so the only difference is that it
    // is reached as a local file.
    server.reply("/local.m3u8", list + "#EXTINF:1.0,\nfile://" + segment + "\n#EXT-X-ENDLIST\n", 200,
        "application/vnd.apple.mpegurl");
    server.start();

    player_->setContentURL(server.url("/live.m3u8"));
    player_->setShouldAutoplay(true);
    player_->prepareToPlay();
    ASSERT_TRUE(waitFor("prepared"));
    // A failure ends the wait early, and the check after it then reports that nothing was drawn.
    ASSERT_TRUE(runUntil([&] { return player_->renderedFrameCount() > 0 || saw("failed"); }, 20));
    EXPECT_GT(player_->renderedFrameCount(), 0);
    player_->stop();

    // FIXME: a player stopped and loaded again at once can miss the new load
    // (the queued stop may run after it), so the list that names a local file
    // goes to a player of its own.
    auto second = std::make_shared<MpvStreamPlayer>(MpvStreamPlayer::Options { .audio = false });
    std::vector<std::string> heard;
    std::vector<os::NotificationCenter::Token> listening;
    for (const char* name : { StreamPlayer::kFailedNotification, StreamPlayer::kFinishedNotification }) {
        listening.push_back(env().notificationCenter().addObserver(
            name, second.get(), [&](const os::Notification& n) { heard.push_back(shortName(n.name)); }));
    }
    second->setContentURL(server.url("/local.m3u8"));
    second->prepareToPlay();
    // Either notice ends the wait; what is checked is that no frame of the local segment was
    // drawn.
    ASSERT_TRUE(runUntil([&] { return !heard.empty(); }, 20));
    EXPECT_EQ(second->renderedFrameCount(), 0);
}

// A plain TEST, since the address check is a static function that needs neither a player nor the
// environment.
TEST(MpvStreamPlayerAddress, AcceptsNetworkAddressesAndAbsolutePaths)
{
    for (const char* ok : { "http://a/b.mp4", "https://a/b.m3u8", "rtmp://127.0.0.1/live/x", "/tmp/a.mp4" })
        EXPECT_TRUE(MpvStreamPlayer::isPlayableAddress(ok)) << ok;
    for (const char* no : { "", "http://", "file:///etc/passwd", "ytdl://x", "av://lavfi:testsrc", "a.mp4", "-" })
        EXPECT_FALSE(MpvStreamPlayer::isPlayableAddress(no)) << no;
}

} // namespace
