#include "platform/media/Wav.h"

#include "platform/os/FileUtil.h"
#include "support/EnvironmentTest.h"

namespace {

TEST(Wav, FindsTheSamplesAfterAnyOtherChunk)
{
    testing_support::TempDir dir;
    // A header written by another recorder: a LIST chunk (odd size, padded) before the samples.
    std::string file = media::wav::header(11025, 2, 8);
    const std::string list = std::string("LIST") + std::string("\x05\0\0\0", 4) + "abcde" + std::string(1, '\0');
    file.insert(36, list);
    file += std::string("\x01\x00\x02\x00\x03\x00\x04\x00", 8);
    const std::string path = dir.path() + "/a.wav";
    ASSERT_TRUE(os::file::writeAtomically(path, file));

    auto chunk = media::wav::locateData(path);
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->sampleRate, 11025);
    EXPECT_EQ(chunk->channels, 2);
    EXPECT_EQ(chunk->bitsPerSample, 16);
    EXPECT_EQ(chunk->offset, 44u + list.size());
    EXPECT_EQ(chunk->size, 8u);
}

TEST(Wav, RejectsWhatIsNotPcmWav)
{
    testing_support::TempDir dir;
    const std::string truncated = media::wav::header(11025, 2, 1000).substr(0, 30);
    std::string noFormat = media::wav::header(11025, 2, 0);
    noFormat.replace(12, 4, "junk");
    for (const auto& bytes : { std::string("hello"), truncated, noFormat }) {
        const std::string path = dir.path() + "/b.wav";
        ASSERT_TRUE(os::file::writeAtomically(path, bytes));
        EXPECT_FALSE(media::wav::locateData(path));
    }
    EXPECT_FALSE(media::wav::locateData(dir.path() + "/missing.wav"));
}

TEST(Wav, ADataSizeBeyondTheFileIsCutToWhatIsThere)
{
    testing_support::TempDir dir;
    const std::string path = dir.path() + "/c.wav";
    ASSERT_TRUE(os::file::writeAtomically(path, media::wav::header(8000, 1, 1000000) + std::string(10, '\0')));
    auto chunk = media::wav::locateData(path);
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->size, 10u);
}

} // namespace
