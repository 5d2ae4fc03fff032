// The inline short video: where a clip comes from (cache, download, local
// file), the "LV" cache and its temporary names, the muted loop and its
// clean-up, over the scripted player and a loopback server.

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"
#include "support/OrientedClip.h"
#include "support/UiTesting.h"

#include "shared/view/LittleVideoView.h"

#include "kit/net/DownloadQueue.h"
#include "platform/media/MediaWriter.h"
#include "platform/media/MpvStreamPlayer.h"
#include "platform/media/ScriptedStreamPlayer.h"
#include "platform/os/FileUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Paths.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PieProgressView.h"

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using testing_support::EnvironmentTest;
using testing_support::LoopbackServer;

const std::string kClipBytes = std::string("\0\0\0\x18"
                                           "ftypmp42",
                                   12)
    + std::string(4096, 'v');

class LittleVideoViewTest : public EnvironmentTest {
protected:
    LittleVideoViewTest() { server.reply("/clips/a.mp4", kClipBytes, 200, "video/mp4"); }

    void SetUp() override { server.start(); }

    media::ScriptedStreamPlayer& player(LittleVideoView& v)
    {
        return static_cast<media::ScriptedStreamPlayer&>(*v.player());
    }
    bool iconShown(LittleVideoView& v) { return !v.playIcon()->isHidden(); }
    // Waits for the download, the file write on the worker and its hand-back.
    bool waitForPlayer(LittleVideoView& v)
    {
        return runUntil([&] {
            os::WorkQueue::global()->waitUntilIdle();
            return v.player() && !v.isDownloadingForTesting();
        });
    }
    std::vector<std::string> filesInCache()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(LittleVideoView::videoFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    LoopbackServer server;
    std::shared_ptr<LittleVideoView> view = LittleVideoView::initWithFrame({ 0, 0, 240, 160 });
};

TEST_F(LittleVideoViewTest, CacheFileIsTheMd5OfTheAddressInTheDocumentsFolder)
{
    EXPECT_EQ(LittleVideoView::videoFolder(), env().paths().documents() + "/LV");
    EXPECT_TRUE(std::filesystem::is_directory(LittleVideoView::videoFolder()));
    EXPECT_EQ(LittleVideoView::cacheFileFor("http://127.0.0.1/v.mp4"),
        env().paths().documents() + "/LV/af903bad3d5cf8e0072e07342a987dcb.mp4");
}

TEST_F(LittleVideoViewTest, EachKindOfSourceStartsWhereItShould)
{
    const std::string ownClip = env().paths().documents() + "/own.mp4";
    ASSERT_TRUE(os::file::writeAtomically(ownClip, kClipBytes));
    testing_support::TempDir elsewhere;
    const std::string foreignClip = elsewhere.path() + "/other.mp4";
    ASSERT_TRUE(os::file::writeAtomically(foreignClip, kClipBytes));

    struct Case {
        std::string text;
        bool waits; // play icon shown
        bool plays; // a player was given a file
        std::string url; // the address remembered
    };
    const Case cases[] = {
        { "http://127.0.0.1/new.mp4", true, false, "http://127.0.0.1/new.mp4" },
        // Both web schemes are addresses.
        { "https://127.0.0.1/new.mp4", true, false, "https://127.0.0.1/new.mp4" },
        { ownClip, false, true, "" },
        // A file outside the app's folders, a relative path and nothing at all stay idle.
        { foreignClip, false, false, "" },
        { "/etc/passwd", false, false, "" },
        { "clips/new.mp4", false, false, "" },
        { "", false, false, "" },
        // A missing file of the app has nothing to fetch, but waits.
        { env().paths().documents() + "/missing.mp4", true, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = LittleVideoView::initWithFrame({ 0, 0, 240, 160 });
        v->playUrl(c.text);
        EXPECT_EQ(iconShown(*v), c.waits);
        EXPECT_EQ(v->player() != nullptr, c.plays);
        EXPECT_EQ(v->videoUrl(), c.url);
        if (c.plays)
            EXPECT_EQ(player(*v).contentURL(), c.text);
    }
}

TEST_F(LittleVideoViewTest, DownloadsOnceThenPlaysFromTheCache)
{
    const std::string url = server.url("/clips/a.mp4");
    view->silentPlayUrl(url);
    EXPECT_TRUE(iconShown(*view));
    EXPECT_EQ(view->backgroundColor(), ui::Color::black());
    EXPECT_EQ(view->playIcon()->center(), view->bounds().center());
    EXPECT_EQ(server.requestCount(), 0u);

    ASSERT_TRUE(ui::testing::tap(*view->playIcon()));
    EXPECT_FALSE(iconShown(*view));
    ASSERT_TRUE(view->progressView());
    EXPECT_EQ(view->progressView()->center(), view->bounds().center());
    ASSERT_TRUE(waitForPlayer(*view));

    const std::string file = LittleVideoView::cacheFileFor(url);
    EXPECT_EQ(os::file::read(file), kClipBytes);
    EXPECT_EQ(testing_support::fileMode(file), 0600u);
    EXPECT_EQ(filesInCache(), std::vector<std::string> { std::filesystem::path(file).filename().string() });
    EXPECT_DOUBLE_EQ(view->progressView()->progress(), 1.0);
    EXPECT_EQ(player(*view).contentURL(), file);
    EXPECT_TRUE(player(*view).shouldAutoplay());
    EXPECT_TRUE(player(*view).isPreparing());
    EXPECT_FALSE(view->playerLayer()->isHidden());
    EXPECT_EQ(view->playerLayer()->frame(), view->bounds());

    // A second view of the same address plays the cached file at once.
    auto again = LittleVideoView::initWithFrame({ 0, 0, 120, 80 });
    again->silentPlayUrl(url);
    EXPECT_FALSE(iconShown(*again));
    ASSERT_TRUE(again->player());
    EXPECT_EQ(player(*again).contentURL(), file);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(LittleVideoViewTest, FailedDownloadLeavesNothingUnderTheCacheNameAndTriesTheFileAllTheSame)
{
    server.server().Get("/clips/missing.mp4", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("missing", "text/plain");
    });
    const std::string url = server.url("/clips/missing.mp4");
    view->playUrl(url);
    ASSERT_TRUE(ui::testing::tap(*view->playIcon()));
    ASSERT_TRUE(runUntil([&] {
        os::WorkQueue::global()->waitUntilIdle();
        return !view->isDownloadingForTesting();
    }));
    EXPECT_FALSE(os::file::exists(LittleVideoView::cacheFileFor(url)));
    EXPECT_TRUE(filesInCache().empty());
    // The full pie and the player over a file that is not there: nothing plays.
    EXPECT_FALSE(iconShown(*view));
    EXPECT_FALSE(view->progressView()->isHidden());
    EXPECT_DOUBLE_EQ(view->progressView()->progress(), 1.0);
    ASSERT_TRUE(view->player());
    EXPECT_EQ(player(*view).contentURL(), LittleVideoView::cacheFileFor(url));
    EXPECT_EQ(server.requestCount(), 1u);
}

// A transfer cut half-way keeps nothing under the cache name, so the next
// try asks for the whole clip from its first byte (no range) and plays it.
TEST_F(LittleVideoViewTest, AnInterruptedDownloadStartsAgainFromTheFirstByte)
{
    std::atomic<int> calls { 0 };
    std::mutex lock;
    std::vector<std::string> ranges;
    server.server().Get("/clips/cut.mp4", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard guard(lock);
            ranges.push_back(req.has_header("Range") ? req.get_header_value("Range") : "");
        }
        if (calls++ == 0) {
            // Promises the whole clip, sends half of it and hangs up.
            res.set_content_provider(
                kClipBytes.size(), "video/mp4", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset > 0)
                        return false;
                    sink.write(kClipBytes.data(), kClipBytes.size() / 2);
                    return true;
                });
            return;
        }
        res.set_content(kClipBytes, "video/mp4");
    });
    const std::string url = server.url("/clips/cut.mp4");
    view->playUrl(url);
    ASSERT_TRUE(ui::testing::tap(*view->playIcon()));
    ASSERT_TRUE(runUntil([&] {
        os::WorkQueue::global()->waitUntilIdle();
        return !view->isDownloadingForTesting();
    }));
    EXPECT_FALSE(os::file::exists(LittleVideoView::cacheFileFor(url)));
    EXPECT_TRUE(filesInCache().empty());

    view->playUrl(url);
    ASSERT_TRUE(iconShown(*view));
    ASSERT_TRUE(ui::testing::tap(*view->playIcon()));
    ASSERT_TRUE(waitForPlayer(*view));
    EXPECT_EQ(os::file::read(LittleVideoView::cacheFileFor(url)), kClipBytes);
    std::lock_guard guard(lock);
    EXPECT_EQ(ranges, (std::vector<std::string> { "", "" }));
}

TEST_F(LittleVideoViewTest, ReboundViewCancelsItsDownload)
{
    // A reply that never comes: the download is still running when the view moves on.
    // It holds its connection open until the test is done with it (or the
    // client goes away), so a tap's turn of the loop cannot see it end.
    auto released = std::make_shared<std::atomic<bool>>(false);
    server.server().Get("/clips/slow.mp4", [released](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("video/mp4", [released](size_t offset, httplib::DataSink& sink) {
            if (offset == 0)
                return sink.write("partial", 7);
            for (int i = 0; i < 500 && !*released && sink.is_writable(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return false;
        });
    });
    const std::string slow = server.url("/clips/slow.mp4");
    view->silentPlayUrl(slow);
    ASSERT_TRUE(ui::testing::tap(*view->playIcon()));
    ASSERT_TRUE(view->isDownloadingForTesting());
    EXPECT_EQ(DownloadQueue::sharedDownloadQueue()->connectionCount(), 1u);

    view->silentPlayUrl(server.url("/clips/a.mp4"));
    EXPECT_FALSE(view->isDownloadingForTesting());
    EXPECT_EQ(DownloadQueue::sharedDownloadQueue()->connectionCount(), 0u);
    EXPECT_TRUE(iconShown(*view));
    runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(os::file::exists(LittleVideoView::cacheFileFor(slow)));
    *released = true;
}

TEST_F(LittleVideoViewTest, FolderUnderTheCacheNameIsRemoved)
{
    const std::string url = "http://127.0.0.1/folder.mp4";
    const std::string file = LittleVideoView::cacheFileFor(url);
    std::filesystem::create_directories(file + "/inner");
    view->playUrl(url);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(iconShown(*view));

    // A folder of the app outside the cache is left alone.
    const std::string own = env().paths().documents() + "/album.mp4";
    std::filesystem::create_directories(own);
    view->playUrl(own);
    EXPECT_TRUE(std::filesystem::is_directory(own));
}

TEST_F(LittleVideoViewTest, ProgressOnlyMovesForward)
{
    view->playUrl(server.url("/clips/slow.mp4"));
    view->showProgressBar();
    view->onDownloadProgress(50, 100);
    EXPECT_DOUBLE_EQ(view->progressView()->progress(), 0.5);
    view->onDownloadProgress(20, 100);
    EXPECT_DOUBLE_EQ(view->progressView()->progress(), 0.5);
    // An unknown length moves nothing.
    view->onDownloadProgress(80, 0);
    EXPECT_DOUBLE_EQ(view->progressView()->progress(), 0.5);
    view->onDownloadProgress(100, 100);
    EXPECT_DOUBLE_EQ(view->progressView()->progress(), 1.0);
}

TEST_F(LittleVideoViewTest, LoopsItsOwnClipAfterAPause)
{
    const std::string first = env().paths().documents() + "/first.mp4";
    const std::string second = env().paths().documents() + "/second.mp4";
    ASSERT_TRUE(os::file::writeAtomically(first, kClipBytes));
    ASSERT_TRUE(os::file::writeAtomically(second, kClipBytes));
    auto other = LittleVideoView::initWithFrame({ 0, 0, 120, 80 });
    view->silentPlayUrl(first);
    other->silentPlayUrl(second);
    player(*view).finishPreparing(3);
    player(*other).finishPreparing(3);

    const auto before = player(*other).calls().size();
    player(*view).finishPlaying();
    advance(1.1);
    EXPECT_EQ(player(*view).calls().back(), "seek");
    advance(0.1);
    EXPECT_EQ(player(*view).calls().back(), "play");
    EXPECT_FLOAT_EQ(player(*view).volume(), 0.0f);
    // The other clip did not restart.
    EXPECT_EQ(player(*other).calls().size(), before);

    // A clip that fails stops at its start.
    player(*other).fail();
    const auto& calls = player(*other).calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), (std::vector<std::string> { "pause", "seek" }));
    EXPECT_DOUBLE_EQ(player(*other).currentPlaybackTime(), 0);
}

TEST_F(LittleVideoViewTest, PreviewIsMutedAndRoundedAndStaysMutedAPageClipHasSound)
{
    const std::string clip = env().paths().documents() + "/clip.mp4";
    ASSERT_TRUE(os::file::writeAtomically(clip, kClipBytes));
    view->silentPlayUrl(clip);
    EXPECT_TRUE(view->mute());
    EXPECT_FLOAT_EQ(player(*view).volume(), 0.0f);
    EXPECT_DOUBLE_EQ(view->layer().cornerRadius, 6);
    EXPECT_TRUE(view->clipsToBounds());

    // A muted preview stays muted for the view's lifetime; a page's view that never
    // previewed plays with sound.
    view->playUrl(clip);
    EXPECT_TRUE(view->mute());
    EXPECT_FLOAT_EQ(player(*view).volume(), 0.0f);
    EXPECT_DOUBLE_EQ(view->layer().cornerRadius, 0);
    EXPECT_FALSE(view->clipsToBounds());

    auto page = LittleVideoView::initWithFrame({ 0, 0, 320, 180 });
    page->playUrl(clip);
    EXPECT_FALSE(page->mute());
    EXPECT_FLOAT_EQ(player(*page).volume(), 1.0f);
}

TEST_F(LittleVideoViewTest, ClearLetsThePlayerGoAndAPendingReplayNeverRuns)
{
    const std::string clip = env().paths().documents() + "/clip.mp4";
    ASSERT_TRUE(os::file::writeAtomically(clip, kClipBytes));
    view->playUrl(clip);
    std::weak_ptr<media::StreamPlayer> weakPlayer = view->player();
    player(*view).finishPreparing(2);
    player(*view).finishPlaying();
    auto calls = player(*view).calls();

    view->clear();
    EXPECT_FALSE(view->player());
    EXPECT_FALSE(view->playerLayer());
    EXPECT_TRUE(view->videoUrl().empty() && view->videoFile().empty());
    advance(2);
    EXPECT_TRUE(weakPlayer.expired());
}

} // namespace

namespace {

// The same view over libmpv: a generated clip fetched over loopback HTTP
// shows a frame, stays silent and starts again after it ends.
TEST_F(LittleVideoViewTest, PlaysADownloadedClipThroughMpvInAMutedLoop)
{
    testing_support::TempDir clipDir;
    const std::string clip = clipDir.path() + "/bars.mp4";
    ASSERT_TRUE(media::writeTestClip(clip, 1.0, 320, 180, 20, true));
    server.reply("/clips/bars.mp4", *os::file::read(clip), 200, "video/mp4");
    media::StreamPlayer::setFactory(
        [] { return std::make_shared<media::MpvStreamPlayer>(media::MpvStreamPlayer::Options { .audio = false }); });

    std::vector<std::string> seen;
    view->silentPlayUrl(server.url("/clips/bars.mp4"));
    ASSERT_TRUE(ui::testing::tap(*view->playIcon()));
    ASSERT_TRUE(waitForPlayer(*view));
    auto& mpv = static_cast<media::MpvStreamPlayer&>(*view->player());
    auto token = env().notificationCenter().addObserver(
        media::StreamPlayer::kFinishedNotification, &mpv, [&](const os::Notification&) { seen.push_back("finished"); });
    EXPECT_FLOAT_EQ(mpv.volume(), 0.0f);
    ASSERT_TRUE(runUntil([&] { return mpv.renderedFrameCount() > 0; }, 20));
    auto picture = std::static_pointer_cast<ui::ImageView>(view->playerLayer())->image();
    ASSERT_TRUE(picture);
    EXPECT_NE(picture->colorAt(picture->pixelWidth() / 8, picture->pixelHeight() / 2), ui::Color::black());

    ASSERT_TRUE(runUntil([&] { return !seen.empty(); }, 20));
    EXPECT_EQ(mpv.playbackState(), media::PlaybackState::Stopped);
    const int framesBefore = mpv.renderedFrameCount();
    advance(1.1);
    EXPECT_EQ(mpv.playbackState(), media::PlaybackState::Stopped);
    advance(0.1);
    // The clip is loaded again: a new frame can be drawn a moment before the
    // player hears that the file is in.
    ASSERT_TRUE(runUntil(
        [&] { return mpv.renderedFrameCount() > framesBefore && mpv.playbackState() == media::PlaybackState::Playing; },
        20));
    EXPECT_FLOAT_EQ(mpv.volume(), 0.0f);
    view->clear();
}

// A clip a phone recorded in each of its four ways, fetched into the cache
// as a chat or class-circle video is: the view shows it upright, a sideways
// clip as a tall picture.
TEST_F(LittleVideoViewTest, ShowsAPhoneClipUprightWhicheverWayItWasTurned)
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
    media::StreamPlayer::setFactory(
        [] { return std::make_shared<media::MpvStreamPlayer>(media::MpvStreamPlayer::Options { .audio = false }); });
    testing_support::TempDir clipDir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const std::string name = "turn" + std::to_string(c.degrees) + ".mp4";
        const std::string clip = clipDir.path() + "/" + name;
        ASSERT_TRUE(testing_support::writeQuarterClip(clip, { .width = 64, .height = 36, .frames = 10 }));
        ASSERT_TRUE(testing_support::setTrackMatrix(clip, testing_support::rotationMatrix(c.degrees, 64, 36)));
        server.reply("/clips/" + name, *os::file::read(clip), 200, "video/mp4");
        auto shown = LittleVideoView::initWithFrame({ 0, 0, 240, 160 });
        shown->silentPlayUrl(server.url("/clips/" + name));
        ASSERT_TRUE(ui::testing::tap(*shown->playIcon()));
        ASSERT_TRUE(waitForPlayer(*shown));
        auto& mpv = static_cast<media::MpvStreamPlayer&>(*shown->player());
        ASSERT_TRUE(runUntil([&] { return mpv.renderedFrameCount() > 0; }, 20));
        auto picture = std::static_pointer_cast<ui::ImageView>(shown->playerLayer())->image();
        ASSERT_TRUE(picture);
        const auto reading = testing_support::readQuarters(*picture);
        EXPECT_EQ(reading.quarters, c.quarters);
        EXPECT_EQ(reading.boxHeight > reading.boxWidth, c.tall) << reading.boxWidth << "x" << reading.boxHeight;
        shown->clear();
    }
}

} // namespace
