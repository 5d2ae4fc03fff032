/*
 * Checks how the media libraries are reached through module files in a folder, and what their
 * callers see when that fails. Each `load` yields a table of function pointers, or null with an
 * error text. One case walks the tables from the build's folder; the others point the loader at a
 * temporary folder with wrong or absent modules. They then go up through the writer, the probe,
 * the player and the code reader, which must answer with their own failures.
 */
#include "platform/media/MediaModule.h"

#include "platform/media/CodeReader.h"
#include "platform/media/FfmpegCalls.h"
#include "platform/media/LameCalls.h"
#include "platform/media/MediaProbe.h"
#include "platform/media/MediaWriter.h"
#include "platform/media/MpvCalls.h"
#include "platform/media/MpvStreamPlayer.h"
#include "platform/media/QRCode.h"
#include "platform/media/ZXingCalls.h"
#include "platform/os/NotificationCenter.h"
#include "support/EnvironmentTest.h"

#include <filesystem>
#include <fstream>

namespace {

using media::MediaModule;

// Each case points the loader at a folder of its own; the suite puts the
// build's folder back after each.
class MediaModuleTest : public testing_support::EnvironmentTest {
protected:
    // The folder is set by a static call, so it outlives the test body. TearDown also runs after a
    // failed ASSERT, so no case hands its folder to the next.
    void TearDown() override { MediaModule::setDirectoryForTesting(""); }
};

TEST_F(MediaModuleTest, HandsOverEveryFunctionOfEachLibrary)
{
    std::string error;
    // The ASSERT after each load matters: the checks below it read through the pointer.
    const media::MpvCalls* mpv = media::MpvCalls::load(&error);
    ASSERT_NE(mpv, nullptr) << error;
// The list macro applies this to every name it holds, so a function added to the list is checked
// with no change here, and `#name` says which pointer was null.
#define QM_EXPECT_CALL(name) EXPECT_NE(mpv->name, nullptr) << #name;
    QM_MPV_CALLS(QM_EXPECT_CALL)
#undef QM_EXPECT_CALL
    const media::FfmpegCalls* ffmpeg = media::FfmpegCalls::load(&error);
    ASSERT_NE(ffmpeg, nullptr) << error;
#define QM_EXPECT_CALL(name) EXPECT_NE(ffmpeg->name, nullptr) << #name;
    QM_FFMPEG_CALLS(QM_EXPECT_CALL)
#undef QM_EXPECT_CALL
    const media::LameCalls* lame = media::LameCalls::load(&error);
    ASSERT_NE(lame, nullptr) << error;
#define QM_EXPECT_CALL(name) EXPECT_NE(lame->name, nullptr) << #name;
    QM_LAME_CALLS(QM_EXPECT_CALL)
#undef QM_EXPECT_CALL
    const media::ZXingCalls* zxing = media::ZXingCalls::load(&error);
    ASSERT_NE(zxing, nullptr) << error;
    EXPECT_NE(zxing->readCodes, nullptr);
    EXPECT_NE(zxing->readQRCode, nullptr);
    EXPECT_NE(zxing->draw, nullptr);
    // Loaded once: later calls answer the same table.
    EXPECT_EQ(media::MpvCalls::load(), mpv);
}

TEST_F(MediaModuleTest, AModuleThatCannotServeIsAnErrorNotACrash)
{
    testing_support::TempDir dir;
    namespace fs = std::filesystem;
    // Read before the folder is switched below: the symlink needs it, and so does the last check,
    // which goes back to the real modules.
    const std::string built = MediaModule::directory();
    // Another module under the expected name: it has no such entry point.
    fs::create_symlink(built + "/quillmere_lame.so", dir.path() + "/quillmere_mpv.so");
    // Not a shared object at all.
    {
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the loader opens it.
        std::ofstream(dir.path() + "/quillmere_lame.so") << "not a module";
    }
    struct Case {
        const char* name;
        const char* error;
    } cases[] = {
        { "mpv", "has no quillmere_mpv_calls" }, { "lame", "cannot load" }, { "ffmpeg", "cannot load" }, // missing
    };
    MediaModule::setDirectoryForTesting(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The second argument is the table size the caller expects. These cases fail earlier, with
        // a message about loading or the entry point.
        EXPECT_EQ(MediaModule::calls(c.name, 8, &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(dir.path() + "/quillmere_" + c.name + ".so"), std::string::npos) << error;
    }
    // A table of another size: the module was built for another app.
    MediaModule::setDirectoryForTesting(built);
    std::string error;
    // Right file, right entry point, but a size eight bytes larger than the struct, so only the
    // size can be the cause.
    EXPECT_EQ(MediaModule::calls("lame", sizeof(media::LameCalls) + 8, &error), nullptr);
    EXPECT_NE(error.find("another version"), std::string::npos) << error;
}

TEST_F(MediaModuleTest, WithoutTheModulesMediaFailsThroughItsOwnErrors)
{
    testing_support::TempDir empty;
    MediaModule::setDirectoryForTesting(empty.path());

    std::string error;
    media::MediaWriterSettings settings;
    settings.url = empty.path() + "/out.mp4";
    EXPECT_EQ(media::MediaWriter::open(settings, &error), nullptr);
    EXPECT_NE(error.find("quillmere_ffmpeg.so"), std::string::npos) << error;
    EXPECT_FALSE(media::writeTestClip(empty.path() + "/clip.mp4", 1));
    EXPECT_FALSE(std::filesystem::exists(empty.path() + "/clip.mp4"));

    // The clip does not exist either, so the error has to name the module to show which of the two
    // was reported.
    const media::MediaProbe probe = media::probeMedia(empty.path() + "/clip.mp4", 1);
    EXPECT_FALSE(probe.opened);
    EXPECT_NE(probe.error.find("quillmere_ffmpeg.so"), std::string::npos) << probe.error;

    // The player fails its load as for an address it cannot play.
    media::MpvStreamPlayer player(media::MpvStreamPlayer::Options { .audio = false });
    int failed = 0;
    // The lambda holds `failed` by reference; the token is declared after it and so is destroyed
    // first.
    auto token = env().notificationCenter().addObserver(
        media::StreamPlayer::kFailedNotification, &player, [&](const os::Notification&) { ++failed; });
    player.setContentURL("/no/such/clip.mp4");
    // These calls reach a player that has no mpv behind it, and each must be harmless.
    player.setVolume(0.5f);
    player.setShouldAutoplay(true);
    player.prepareToPlay();
    player.setCurrentPlaybackTime(1);
    EXPECT_TRUE(runUntil([&] { return failed > 0; }, 5));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(player.playbackState(), media::PlaybackState::Stopped);
    EXPECT_EQ(player.duration(), 0);
    player.stop();
}

// Codes are neither drawn nor read without the ZXing module, and nothing
// breaks: a frame with a code in it reads as a frame without one.
TEST_F(MediaModuleTest, WithoutTheCodeModuleNoCodeIsDrawnOrRead)
{
    // Drawn while the real module is still in reach. The read below proves the picture good, so
    // the empty result later comes from the absent module.
    auto code = media::drawCode("ORV-STUDENT-42", media::CodeType::QR, 200);
    ASSERT_TRUE(code);
    ASSERT_EQ(media::CodeReader::read(*code, ui::Rect(0, 0, 1, 1)).size(), 1u);

    testing_support::TempDir empty;
    MediaModule::setDirectoryForTesting(empty.path());
    std::string error;
    // Drawing has already loaded this module once, so null here also shows that a new folder ends
    // the use of the earlier table.
    EXPECT_EQ(media::ZXingCalls::load(&error), nullptr);
    EXPECT_NE(error.find("quillmere_zxing.so"), std::string::npos) << error;
    EXPECT_TRUE(media::CodeReader::read(*code, ui::Rect(0, 0, 1, 1)).empty());
    EXPECT_EQ(media::QRCode::decode(*code), std::nullopt);
    EXPECT_EQ(media::drawCode("ORV-STUDENT-42", media::CodeType::QR, 200), nullptr);
    EXPECT_EQ(media::QRCode::imageForText("ORV-STUDENT-42", 140, 2), nullptr);
}

} // namespace
