/*
 * Runs the recorder on a scripted microphone and checks the events it reports, the files it leaves
 * and the length of the MP3. A recording goes from startRecord() into a file at cafPath();
 * stopRecord() converts it if it is long enough, hands the MP3's path to endConvert() and deletes
 * the source. The MP3 is measured by walking its frame headers, so no decoder is needed. The last
 * two tests call the converter directly; it returns an error text, or nothing on success.
 */
#include "shared/libs/VoiceLib/Mp3Recorder.h"

#include "platform/media/AudioSession.h"
#include "platform/media/MediaModule.h"
#include "platform/media/ScriptedAudioInput.h"
#include "platform/media/Wav.h"
#include "platform/os/FileUtil.h"
#include "shared/libs/VoiceLib/Mp3RecorderDelegate.h"
#include "support/EnvironmentTest.h"

#include <filesystem>
#include <fstream>

namespace {

// Writes the recorder's calls down in order. Paths are kept apart, so the event lists compare as
// plain words.
struct RecorderEvents : Mp3RecorderDelegate {
    std::vector<std::string> events;
    std::vector<std::string> paths;
    void failRecord() override { events.push_back("fail"); }
    void beginConvert() override { events.push_back("begin"); }
    void endConvert(const std::string& path) override
    {
        events.push_back("end");
        paths.push_back(path);
    }
};

// Duration of an MP3 stream from its frame headers: frames x samples per
// frame / sample rate, leaving out the encoder's tag frame.
struct Mp3Info {
    // Counts frames with sound only; the tag frame is left out.
    int frames = 0;
    int sampleRate = 0;
    double seconds = 0;
    // True only if the frames fill the file to its last byte and at least one holds sound. On an
    // early return it stays false, even though the other fields may be partly filled.
    bool valid = false;
};

Mp3Info readMp3(const std::string& path)
{
    Mp3Info info;
    auto bytes = os::file::read(path);
    if (!bytes)
        return info;
    // Read as unsigned, since a signed char holding 0xFF would be -1 and never match the sync
    // byte.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes->data());
    const std::size_t n = bytes->size();
    // Kilobits per second, by the header's four-bit index. The zeros at both ends stand for no
    // fixed rate and are turned away before the table is used.
    static const int kBitrates[2][16] = {
        { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 }, // MPEG-1 layer III
        { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 }, // MPEG-2/2.5 layer III
    };
    // The row is the header's version field: 0 is MPEG-2.5, 1 is reserved, 2 is MPEG-2 and 3 is
    // MPEG-1.
    static const int kRates[4][3]
        = { { 11025, 12000, 8000 }, { 0, 0, 0 }, { 22050, 24000, 16000 }, { 44100, 48000, 32000 } };
    std::size_t at = 0;
    long samples = 0;
    while (at + 4 <= n) {
        // A frame starts with eleven set bits: the whole first byte and the top three bits of the
        // second.
        if (p[at] != 0xFF || (p[at + 1] & 0xE0) != 0xE0)
            return info; // a frame must follow the previous one exactly
        const int version = (p[at + 1] >> 3) & 3;
        const int layer = (p[at + 1] >> 1) & 3;
        const int bitrateIndex = p[at + 2] >> 4;
        const int rateIndex = (p[at + 2] >> 2) & 3;
        const int padding = (p[at + 2] >> 1) & 1;
        // Has to come before the lookups: a rate index of 3 lies outside kRates, and the reserved
        // version would give a rate of 0 to divide by. Layer III is coded as 1.
        if (version == 1 || layer != 1 || rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15)
            return info;
        const bool mpeg1 = version == 3;
        const int rate = kRates[version][rateIndex];
        const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
        // Samples per frame divided by 8 bits gives the factor, 1152 / 8 = 144 or 576 / 8 = 72. At
        // 16 kbit/s and 11025 Hz that is 72 * 16000 / 11025 = 104 bytes, rounded down, or 105 with
        // padding.
        const std::size_t length = static_cast<std::size_t>((mpeg1 ? 144 : 72) * bitrate / rate + padding);
        // The tag follows the 4-byte header and the side information, at byte 36 at the latest, so
        // 48 bytes are enough to find it. The length is passed explicitly because the bytes
        // contain zeros.
        const std::string head(bytes->data() + at, std::min<std::size_t>(48, n - at));
        const bool tagFrame = head.find("Xing") != std::string::npos || head.find("Info") != std::string::npos;
        if (!tagFrame) {
            ++info.frames;
            samples += mpeg1 ? 1152 : 576;
        }
        info.sampleRate = rate;
        at += length;
    }
    // A last frame that is cut short carries the position past the end, and stray bytes leave it
    // short of the end. Both make the file invalid.
    info.valid = info.frames > 0 && at == n;
    info.seconds = info.sampleRate ? static_cast<double>(samples) / info.sampleRate : 0;
    return info;
}

class Mp3RecorderTest : public testing_support::EnvironmentTest {
protected:
    Mp3RecorderTest()
    {
        // Installed before the recorder is made, so every input it asks for is scripted. The
        // variable follows the newest input and is null until one has been made.
        media::AudioInput::setFactory([this] {
            microphone = std::make_shared<media::ScriptedAudioInput>();
            return microphone;
        });
        events = std::make_shared<RecorderEvents>();
        recorder = Mp3Recorder::initWithDelegate(events);
    }

    // Leaves the recording running; the test stops or cancels it. The state is checked first,
    // since the tone needs a microphone that has been started.
    void record(double seconds)
    {
        recorder->startRecord();
        ASSERT_EQ(recorder->state(), Mp3Recorder::State::Recording);
        microphone->deliverTone(seconds);
    }
    bool waitForConversions()
    {
        return runUntil([&] { return recorder->pendingConversions() == 0; }, 30.0);
    }

    std::shared_ptr<media::ScriptedAudioInput> microphone;
    std::shared_ptr<RecorderEvents> events;
    std::shared_ptr<Mp3Recorder> recorder;
};

// The limit is exclusive: exactly 1.0 second still fails, 1.01 is converted. One recorder serves
// all three cases, so each also shows that it is ready again after the one before.
TEST_F(Mp3RecorderTest, OnlyRecordingsLongerThanOneSecondAreConverted)
{
    struct Case {
        double seconds;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        { 0.3, { "fail" } },
        { 1.0, { "fail" } },
        { 1.01, { "begin", "end" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        events->events.clear();
        record(c.seconds);
        const std::string pcm = recorder->cafPath();
        recorder->stopRecord();
        ASSERT_TRUE(waitForConversions());
        EXPECT_EQ(events->events, c.events);
        // The source file goes in both outcomes, after a failure as well as after a conversion.
        EXPECT_FALSE(std::filesystem::exists(pcm));
        EXPECT_FALSE(microphone->isRunning());
        EXPECT_EQ(recorder->state(), Mp3Recorder::State::Idle);
    }
}

// At 11025 Hz a frame holds 576 samples, about 52 ms. The 5 % tolerance is 0.25 s, nearly five
// frames, which covers the silence the encoder adds around the sound.
TEST_F(Mp3RecorderTest, Mp3DecodesBackToTheRecordedDuration)
{
    record(5.0);
    EXPECT_EQ(microphone->format().sampleRate, 11025);
    EXPECT_EQ(microphone->format().channels, 2);
    // The shared audio session is switched for the recording and has to be given back, which the
    // last check of this test confirms.
    EXPECT_EQ(media::AudioSession::sharedInstance()->category(), media::AudioSession::Category::PlayAndRecord);
    recorder->stopRecord();
    // The encoder runs inside the stop.
    ASSERT_EQ(events->events, std::vector<std::string>({ "begin", "end" }));
    ASSERT_EQ(events->paths.size(), 1u);
    EXPECT_EQ(events->paths[0], recorder->mp3Path());

    const Mp3Info mp3 = readMp3(events->paths[0]);
    ASSERT_TRUE(mp3.valid);
    EXPECT_EQ(mp3.sampleRate, 11025);
    EXPECT_NEAR(mp3.seconds, 5.0, 5.0 * 0.05);
    EXPECT_EQ(media::AudioSession::sharedInstance()->category(), media::AudioSession::Category::SoloAmbient);
}

TEST_F(Mp3RecorderTest, EachRecordingKeepsItsOwnFiles)
{
    record(1.5);
    recorder->stopRecord();
    record(1.5);
    recorder->stopRecord();
    ASSERT_TRUE(waitForConversions());
    ASSERT_EQ(events->paths.size(), 2u);
    EXPECT_NE(events->paths[0], events->paths[1]);
    // Both files are read after the second recording has ended, so the first must not have been
    // overwritten or removed by it.
    for (const auto& path : events->paths) {
        EXPECT_TRUE(readMp3(path).valid) << path;
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(env().paths().temporary()));
    }
}

// Cancelling reports nothing: the only events at the end come from the second recording. Once a
// stop has converted it, a cancel adds no event.
TEST_F(Mp3RecorderTest, CancelDeletesTheRecordingSilently)
{
    record(2.0);
    const std::string pcm = recorder->cafPath();
    ASSERT_TRUE(std::filesystem::exists(pcm));
    recorder->cancelRecord();
    EXPECT_FALSE(std::filesystem::exists(pcm));
    EXPECT_FALSE(microphone->isRunning());

    record(2.0);
    recorder->stopRecord();
    recorder->cancelRecord(); // after a stop: nothing more to do
    ASSERT_TRUE(waitForConversions());
    EXPECT_EQ(events->events, std::vector<std::string>({ "begin", "end" }));
}

// The second start comes without a stop in between. The first file is deleted and no failure is
// reported for it, so one pair of events remains.
TEST_F(Mp3RecorderTest, StartingAgainDropsTheUnfinishedRecording)
{
    record(2.0);
    const std::string first = recorder->cafPath();
    record(1.5);
    EXPECT_FALSE(std::filesystem::exists(first));
    recorder->stopRecord();
    ASSERT_TRUE(waitForConversions());
    EXPECT_EQ(events->events, std::vector<std::string>({ "begin", "end" }));
}

// The start itself reports nothing and leaves the recorder idle; the failure reaches the delegate
// with the stop.
TEST_F(Mp3RecorderTest, WithoutAMicrophoneAStopReportsAFailure)
{
    media::AudioInput::setFactory({}); // no backend: the input reports "no microphone"
    recorder->startRecord();
    EXPECT_EQ(recorder->state(), Mp3Recorder::State::Idle);
    EXPECT_FALSE(std::filesystem::exists(recorder->cafPath()));
    recorder->stopRecord();
    EXPECT_EQ(events->events, std::vector<std::string>({ "fail" }));
}

TEST_F(Mp3RecorderTest, TheConversionEndsInsideTheStop)
{
    record(3.0);
    // Nothing runs the event loop between the stop and the checks, so both events must have come
    // from inside the call.
    recorder->stopRecord();
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[0], "begin");
    EXPECT_EQ(events->events[1].rfind("end", 0), 0u);
    EXPECT_EQ(recorder->pendingConversions(), 0);
    // With the recorder gone, the loop gets its chance to deliver anything left over; the count
    // has to stay at two.
    recorder.reset();
    runUntilIdle();
    EXPECT_EQ(events->events.size(), 2u);
}

// Three inputs that cannot be converted: a missing file, 5000 bytes that are no WAV, and a proper
// WAV with one channel where recordings have two.
TEST(Mp3RecorderConvert, UnreadableRecordingsAreErrors)
{
    testing_support::TempDir dir;
    const std::string notWav = dir.path() + "/noise.wav";
    ASSERT_TRUE(os::file::writeAtomically(notWav, std::string(5000, 'x')));
    const std::string mono = dir.path() + "/mono.wav";
    ASSERT_TRUE(os::file::writeAtomically(mono, media::wav::header(11025, 1, 4) + std::string(4, '\0')));
    for (const auto& input : { dir.path() + "/missing.wav", notWav, mono }) {
        SCOPED_TRACE(input);
        EXPECT_TRUE(Mp3Recorder::convertToMp3(input, dir.path() + "/out.mp3").has_value());
    }
    EXPECT_TRUE(Mp3Recorder::convertToMp3(mono, dir.path() + "/no/such/folder/out.mp3").has_value());
}

TEST(Mp3RecorderConvert, WithoutTheEncoderModuleTheConversionIsAnError)
{
    testing_support::TempDir dir;
    const std::string stereo = dir.path() + "/stereo.wav";
    ASSERT_TRUE(os::file::writeAtomically(stereo, media::wav::header(44100, 2, 4000) + std::string(4000, '\0')));
    // First shows that this input converts, so the error below can only come from the module's
    // absence.
    ASSERT_FALSE(Mp3Recorder::convertToMp3(stereo, dir.path() + "/good.mp3").has_value());

    media::MediaModule::setDirectoryForTesting(dir.path());
    const auto error = Mp3Recorder::convertToMp3(stereo, dir.path() + "/out.mp3");
    // Put back before the first assertion, since a failing one leaves the test at once and later
    // tests would look for the module in this folder.
    media::MediaModule::setDirectoryForTesting("");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("quillmere_lame.so"), std::string::npos) << *error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out.mp3"));
}

} // namespace
