/*
 * Checks the shared audio player against a scripted stream player that moves on only when the test
 * tells it to. Static calls such as playUrl() and seekTo() act on the one shared player, and its
 * notifications come back through the delegate. The fixture records the delegate's calls as texts,
 * while the scripted player records the commands it received. Comparing both shows the order of
 * steps, including that the end and failures reach the delegate one loop turn later.
 */
#include "shared/util/ORVAudioPlayer.h"

#include "platform/media/ScriptedStreamPlayer.h"
#include "shared/util/ORVAudioPlayerDelegate.h"
#include "support/EnvironmentTest.h"

namespace {

struct PlayerEvents : ORVAudioPlayerDelegate {
    std::vector<std::string> events;
    // Needed by the failure callback, which reads the state at the moment it is told. It must be
    // set before the delegate can be called.
    std::shared_ptr<media::StreamPlayer> player;
    void onPrepared() override { events.push_back("prepared"); }
    void onSeekComplete() override { events.push_back("seek"); }
    void onFinishPlaying() override { events.push_back("finished"); }
    void onFailedToPlay() override
    {
        // The state goes into the text, because reading it after the callback would not show
        // whether the player had already stopped by then.
        events.push_back(std::string("failed, state ") + std::to_string(static_cast<int>(player->playbackState())));
    }
};

class ORVAudioPlayerTest : public testing_support::EnvironmentTest {
protected:
    ORVAudioPlayerTest()
    {
        // The cast is unchecked, so it relies on the test environment having given the shared
        // instance a scripted player.
        player = std::static_pointer_cast<media::ScriptedStreamPlayer>(ORVAudioPlayer::sharedInstance()->player());
        events->player = player;
        ORVAudioPlayer::setDelegagte(events);
    }

    // Leaves the player playing: autoplay is on, so the end of preparing starts the sound without
    // a separate command.
    void startPlaying(double duration)
    {
        ORVAudioPlayer::playUrl("http://127.0.0.1/voice/a.mp3");
        player->finishPreparing(duration);
    }

    std::shared_ptr<media::ScriptedStreamPlayer> player;
    std::shared_ptr<PlayerEvents> events = std::make_shared<PlayerEvents>();
};

TEST_F(ORVAudioPlayerTest, PlayingAnAddressPreparesAndStartsByItself)
{
    EXPECT_TRUE(player->audioEnhancementEnabled());
    ORVAudioPlayer::playUrl("http://127.0.0.1/voice/a.mp3");
    EXPECT_EQ(player->contentURL(), "http://127.0.0.1/voice/a.mp3");
    EXPECT_EQ(player->scalingMode(), media::ScalingMode::Fit);
    EXPECT_TRUE(player->shouldAutoplay());
    // The stop comes first, even when nothing was playing, so an earlier sound ends before the new
    // address is prepared.
    EXPECT_EQ(player->calls(), (std::vector<std::string> { "stop", "prepare" }));
    EXPECT_TRUE(events->events.empty());

    player->finishPreparing(20);
    EXPECT_EQ(events->events, std::vector<std::string> { "prepared" });
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Playing);
    EXPECT_DOUBLE_EQ(ORVAudioPlayer::sharedInstance()->getDuration(), 20);
}

TEST_F(ORVAudioPlayerTest, PauseActsOnlyWhilePlaying)
{
    ORVAudioPlayer::pause();
    // With nothing playing the pause is not passed on to the stream player at all.
    EXPECT_EQ(player->calls().size(), 0u);
    startPlaying(10);
    ORVAudioPlayer::pause();
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Paused);
    ORVAudioPlayer::pause();
    EXPECT_EQ(player->calls().back(), "pause");
    // Three pauses were asked for, but only the one made during playback reached the player.
    EXPECT_EQ(std::count(player->calls().begin(), player->calls().end(), "pause"), 1);
}

TEST_F(ORVAudioPlayerTest, SeekClampsToTheDuration)
{
    ORVAudioPlayer::seekTo(0.5); // duration unknown: nothing
    EXPECT_TRUE(player->calls().empty());

    startPlaying(40);
    // Pairs of the fraction asked for and the second reached in a 40 s sound: 1.5 would be 60 and
    // is held at 40, -0.2 would be -8 and is held at 0, and 0.25 gives 10.
    const std::pair<double, double> cases[] = { { 1.5, 40 }, { -0.2, 0 }, { 0.25, 10 } };
    for (const auto& [fraction, seconds] : cases) {
        ORVAudioPlayer::seekTo(fraction);
        // The new position can be read at once, before the player reports the seek as finished.
        EXPECT_DOUBLE_EQ(ORVAudioPlayer::sharedInstance()->getCurrentPlaybackTime(), seconds) << fraction;
    }
    player->finishSeek();
    EXPECT_EQ(events->events.back(), "seek");

    // From a pause a seek starts playing again.
    ORVAudioPlayer::pause();
    ORVAudioPlayer::seekTo(0.5);
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Playing);
}

TEST_F(ORVAudioPlayerTest, TheEndAndFailuresStopThePlayerFirst)
{
    startPlaying(5);
    player->finishPlaying();
    EXPECT_EQ(events->events.back(), "prepared"); // delivered on the next turn
    runUntilIdle();
    EXPECT_EQ(events->events.back(), "finished");

    startPlaying(5);
    player->fail();
    // The player is already stopped while the delegate has not been told yet; the failure text
    // arrives on the next turn.
    EXPECT_EQ(player->playbackState(), media::PlaybackState::Stopped);
    runUntilIdle();
    EXPECT_EQ(events->events.back(), "failed, state 3");
}

TEST_F(ORVAudioPlayerTest, OtherPlayersAreNotHeard)
{
    // A separate player goes through preparing and failing. The shared one must react to its own
    // stream player alone, so neither list may grow.
    media::ScriptedStreamPlayer other;
    other.prepareToPlay();
    other.finishPreparing(3);
    other.fail();
    runUntilIdle();
    EXPECT_TRUE(events->events.empty());
    EXPECT_TRUE(player->calls().empty());
}

} // namespace
