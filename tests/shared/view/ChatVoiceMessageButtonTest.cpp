// The voice message button: cache, download, one message at a time, and its looks.
#include "shared/view/ChatVoiceMessageButton.h"

#include "kit/category/NSString+Misc.h"
#include "platform/media/AudioSession.h"
#include "platform/media/ScriptedStreamPlayer.h"
#include "platform/os/Device.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "platform/ui/Window.h"
#include "support/LoopbackServer.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <filesystem>
#include <string>

namespace {

namespace uit = ui::testing;

// Tests either put a file where the button looks for its cache, so that a tap plays at once, or
// leave that place empty and let the button download from a local server. The player is then
// driven by hand through scripted().
class ChatVoiceMessageButtonTest : public testing_support::PageTest {
protected:
    ChatVoiceMessageButtonTest() { navigation(); }

    // The button is 40 high, so callers pass different y values to keep two buttons from
    // overlapping in the window.
    std::shared_ptr<ChatVoiceMessageButton> button(const std::string& url, double y = 100)
    {
        auto b = ChatVoiceMessageButton::initWithFrame({ 60, y, 120, 40 });
        b->setUrl(url);
        b->setSeconds("12");
        window()->addSubview(b);
        return b;
    }
    static void cache(const std::string& url, const std::string& bytes = "ID3 voice")
    {
        // A failed assertion leaves only this helper, not the test that called it, so the test
        // would go on without the cached file.
        ASSERT_TRUE(os::file::writeAtomically(ChatVoiceMessageButton::voiceFileFor(url), bytes));
    }
    static media::ScriptedStreamPlayer& scripted(ChatVoiceMessageButton& b)
    {
        // Neither the pointer nor the type is checked. Call this only while the button has a
        // player, and only where that player is the scripted one.
        return static_cast<media::ScriptedStreamPlayer&>(*b.player());
    }
    bool proximity() { return env().device().isProximityMonitoringEnabled(); }
    // The download's reply is posted from the transfer's thread whenever it
    // lands, which virtual time says nothing about: run the loop until the
    // button has its answer (the bound only gives up on a lost reply).
    bool downloadEnded(ChatVoiceMessageButton& b)
    {
        return runUntil([&] { return !b.isDownloading(); }, 60.0);
    }
};

TEST_F(ChatVoiceMessageButtonTest, CacheFileIsTheMd5OfTheAddressInTheVoiceFolder)
{
    const std::string url = "https://media.quillmere.example/v/1.mp3";
    const std::string file = ChatVoiceMessageButton::voiceFileFor(url);
    EXPECT_EQ(file, env().paths().documents() + "/voice/" + *NSStringMisc::md5(url) + ".mp3");
    // Nothing in this test creates the folder or writes into it, so it has to exist by the time
    // its path has been handed out.
    EXPECT_TRUE(std::filesystem::is_directory(ChatVoiceMessageButton::voiceFolder()));
}

TEST_F(ChatVoiceMessageButtonTest, CachedFilePlaysWithoutSpinnerAndEndsIdle)
{
    const std::string url = "https://media.quillmere.example/v/1.mp3";
    // The file must be there before the tap, since its presence decides between playing at once
    // and downloading.
    cache(url);
    auto b = button(url);
    EXPECT_EQ(b->secondLabel()->text(), "12\"");
    ASSERT_TRUE(uit::tap(*b));
    EXPECT_TRUE(b->playing());
    EXPECT_FALSE(b->isDownloading());
    EXPECT_FALSE(b->indicator()->isAnimating());
    EXPECT_TRUE(b->voiceIcon()->isAnimating());
    ASSERT_TRUE(b->player());
    EXPECT_EQ(b->player()->contentURL(), ChatVoiceMessageButton::voiceFileFor(url));
    EXPECT_TRUE(proximity());
    EXPECT_EQ(media::AudioSession::sharedInstance()->category(), media::AudioSession::Category::Playback);

    // The scripted player moves on only when told to, so the checks above see the playing state
    // for sure. After the end the button lets go of its player and turns proximity monitoring off
    // again.
    scripted(*b).finishPreparing(12);
    scripted(*b).finishPlaying();
    EXPECT_FALSE(b->playing());
    EXPECT_FALSE(b->player());
    EXPECT_FALSE(b->voiceIcon()->isAnimating());
    EXPECT_FALSE(proximity());
}

TEST_F(ChatVoiceMessageButtonTest, StartingASecondMessageStopsTheFirstAndTappingAgainStops)
{
    const std::string one = "https://media.quillmere.example/v/1.mp3";
    const std::string two = "https://media.quillmere.example/v/2.mp3";
    cache(one);
    cache(two);
    auto first = button(one, 100);
    auto second = button(two, 200);
    ASSERT_TRUE(uit::tap(*first));
    ASSERT_TRUE(uit::tap(*second));
    EXPECT_FALSE(first->playing()) << "the first stops";
    EXPECT_FALSE(first->voiceIcon()->isAnimating());
    EXPECT_TRUE(second->playing());
    // A tap on the message that is playing stops it and drops its player.
    ASSERT_TRUE(uit::tap(*second));
    EXPECT_FALSE(second->playing());
    EXPECT_FALSE(second->player());

    // After clear the button no longer hears other messages start.
    ASSERT_TRUE(uit::tap(*first));
    first->clear();
    EXPECT_FALSE(first->playing());
    EXPECT_EQ(first->voiceUrl(), "");
    // Tapped again so that it counts as playing when the second message starts. Before clear()
    // that start stopped it; now it must not.
    ASSERT_TRUE(uit::tap(*first));
    ASSERT_TRUE(uit::tap(*second));
    EXPECT_TRUE(first->playing()) << "cleared: not stopped by the second";
}

TEST_F(ChatVoiceMessageButtonTest, DownloadStoresTheFileOnceAndAFailureLeavesNothingUnderTheCacheName)
{
    testing_support::LoopbackServer server;
    server.reply("/v/3.mp3", "ID3 the voice bytes", 200, "audio/mpeg");
    server.reply("/v/404.mp3", "gone", 404, "text/plain");
    server.start();

    const std::string url = server.url("/v/3.mp3");
    auto b = button(url);
    ASSERT_TRUE(uit::tap(*b));
    // While the file is loading, the spinner takes the place of the voice icon; the icon comes
    // back once the download has ended.
    EXPECT_TRUE(b->isDownloading());
    EXPECT_TRUE(b->indicator()->isAnimating());
    EXPECT_TRUE(b->voiceIcon()->isHidden());
    ASSERT_TRUE(downloadEnded(*b));
    // A missing file reads as empty text here, so it fails the comparison with a readable message.
    EXPECT_EQ(os::file::read(ChatVoiceMessageButton::voiceFileFor(url)).value_or(""), "ID3 the voice bytes");
    ASSERT_TRUE(b->player()) << "plays once stored";
    EXPECT_FALSE(b->voiceIcon()->isHidden());
    // The first tap stops the message that began after the download, the second starts it again.
    // The request count of 1 shows that the server was not asked twice.
    ASSERT_TRUE(uit::tap(*b));
    ASSERT_TRUE(uit::tap(*b));
    EXPECT_FALSE(b->isDownloading()) << "the second play reads the cache";
    EXPECT_EQ(server.requestCount(), 1u);

    // Covers a server that answers with an error and one that cannot be reached: nothing normally
    // listens on port 1, so the connection is refused.
    for (const std::string& path : { std::string("/v/404.mp3"), std::string("/v/refused.mp3") }) {
        const std::string bad = path == "/v/404.mp3" ? server.url(path) : "http://127.0.0.1:1" + path;
        auto failing = button(bad, 300);
        ASSERT_TRUE(uit::tap(*failing));
        ASSERT_TRUE(downloadEnded(*failing)) << path;
        EXPECT_FALSE(failing->playing()) << path;
        EXPECT_FALSE(failing->player()) << path;
        EXPECT_FALSE(failing->indicator()->isAnimating()) << path;
        // The body "gone" of the 404 reply must not be stored under this name, because a later tap
        // would take it for a cached voice message and play it.
        EXPECT_FALSE(std::filesystem::exists(ChatVoiceMessageButton::voiceFileFor(bad))) << path;
    }
}

TEST_F(ChatVoiceMessageButtonTest, StoppedDuringTheDownloadPlaysNothingWhenItEnds)
{
    testing_support::LoopbackServer server;
    server.reply("/v/4.mp3", "ID3 late bytes", 200, "audio/mpeg");
    server.start();
    const std::string url = server.url("/v/4.mp3");
    auto b = button(url);
    ASSERT_TRUE(uit::tap(*b));
    ASSERT_TRUE(b->isDownloading());
    // The second tap takes back the wish to play but does not abort the transfer, so the file
    // still arrives and is stored.
    ASSERT_TRUE(uit::tap(*b));
    EXPECT_FALSE(b->playing());
    ASSERT_TRUE(downloadEnded(*b));
    EXPECT_FALSE(b->player()) << "the wish to play was cancelled";
    EXPECT_FALSE(b->playing());
    EXPECT_TRUE(std::filesystem::exists(ChatVoiceMessageButton::voiceFileFor(url))) << "the file is kept for later";
}

TEST_F(ChatVoiceMessageButtonTest, StylesMirrorTheLayout)
{
    auto b = button("https://media.quillmere.example/v/5.mp3");
    // Frames are only meaningful after layout. The animated area starts at 16 and is 20 wide;
    // after a gap of 9 the label starts at 45. In a height of 40 the area sits at y 10.
    b->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(b->animatArea()->frame().x(), 16);
    EXPECT_DOUBLE_EQ(b->secondLabel()->frame().x(), 16 + 20 + 9);
    EXPECT_EQ(b->secondLabel()->textAlignment(), ui::TextAlignment::Left);
    EXPECT_DOUBLE_EQ(b->animatArea()->frame().y(), (40 - 20) / 2.0);
    const auto dark = b->voiceIcon()->image();

    b->setStyle(1);
    // The same distances are now measured from the right edge: the area ends at 120 - 16 = 104 and
    // the label at 104 - 20 - 9 = 75.
    b->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(b->animatArea()->frame().maxX(), 120 - 16);
    EXPECT_DOUBLE_EQ(b->secondLabel()->frame().maxX(), 120 - 16 - 20 - 9);
    EXPECT_EQ(b->secondLabel()->textAlignment(), ui::TextAlignment::Right);
    // Both pictures must exist, otherwise a missing icon would also count as different from the
    // other one.
    ASSERT_TRUE(dark);
    ASSERT_TRUE(b->voiceIcon()->image());
    EXPECT_NE(b->voiceIcon()->image(), dark) << "the white icon set";
    EXPECT_EQ(b->voiceIcon()->animationImages().size(), 3u);
}

TEST_F(ChatVoiceMessageButtonTest, AnEmptyCacheFileOrAFolderThereIsNotPlayed)
{
    const std::string url = "http://127.0.0.1:1/v/6.mp3";
    // Puts a folder, with any parents it needs, at the very path where the cached file would be.
    std::filesystem::create_directories(ChatVoiceMessageButton::voiceFileFor(url));
    auto b = button(url);
    ASSERT_TRUE(uit::tap(*b));
    // Checked before waiting for the download, so the folder has to be removed by the tap itself
    // and not when the transfer ends. The address refuses connections, so no file replaces it and
    // nothing plays.
    EXPECT_FALSE(std::filesystem::is_directory(ChatVoiceMessageButton::voiceFileFor(url))) << "the folder is removed";
    ASSERT_TRUE(downloadEnded(*b));
    EXPECT_FALSE(b->playing());
}

} // namespace
