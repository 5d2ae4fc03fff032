#include "platform/qt/PngEncoder.h"

#include "platform/qt/QtToolkit.h"
#include "platform/ui/Image.h"
#include "support/EnvironmentTest.h"
#include "support/NoisyPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ui::Image;

class PngEncoderTest : public testing_support::EnvironmentTest {
protected:
    PngEncoderTest()
    {
        qtbackend::ensureGuiApplication();
        qtbackend::installToolkitBackend();
    }
};

using testing_support::noisyPicture;

std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// A picture written at a zlib level reads back, through the decoder every
// reader of a picture goes through, as the very pixels Qt's own writer gives
// back: opaque or translucent, one pixel or one row, a flat colour or noise.
TEST_F(PngEncoderTest, APictureAtAnyLevelReadsBackAsQtsOwnWriterGivesIt)
{
    struct Case {
        const char* name;
        ui::ImagePtr image;
        int colourType; // 2 RGB, 6 RGBA
    };
    const Case cases[] = {
        { "an opaque photo", noisyPicture(200, 120, [](int, int) { return 255u; }), 2 },
        { "a flat colour", Image::filled(ui::Color::rgb(0, 0xD1, 0x86), { 64, 48 }), 2 },
        { "translucent edges", noisyPicture(90, 60, [](int x, int) { return x < 10 ? std::uint32_t(x * 25) : 255u; }),
            6 },
        { "every alpha", noisyPicture(256, 4, [](int x, int) { return std::uint32_t(x); }), 6 },
        { "one pixel", noisyPicture(1, 1, [](int, int) { return 255u; }), 2 },
        { "one row", noisyPicture(333, 1, [](int, int) { return 128u; }), 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto qt = c.image->pngData();
        ASSERT_TRUE(qt);
        auto expected = Image::decode(*qt);
        ASSERT_TRUE(expected);
        for (int level : { 0, 1, 6, 9 }) {
            SCOPED_TRACE(level);
            auto png = c.image->pngData(level);
            ASSERT_TRUE(png);
            ASSERT_GT(png->size(), 33u);
            EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
            EXPECT_EQ(png->at(25), char(c.colourType));
            // The deflate stream's header names the level it was made at:
            // 0 for levels 0 and 1, 1 for 2 to 5, 2 for 6, 3 for 7 to 9.
            const std::size_t idat = png->find("IDAT");
            ASSERT_NE(idat, std::string::npos);
            const int flevel = static_cast<unsigned char>(png->at(idat + 5)) >> 6;
            EXPECT_EQ(flevel, level <= 1 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3);
            EXPECT_GT(bigEndian(*png, idat - 4), 0u);
            auto back = Image::decode(*png);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->pixelWidth(), c.image->pixelWidth());
            EXPECT_EQ(back->pixelHeight(), c.image->pixelHeight());
            EXPECT_TRUE(back->pixels() == expected->pixels());
        }
    }
}

// The quick level still compresses: a flat picture shrinks to almost nothing.
TEST_F(PngEncoderTest, TheQuickLevelStillCompresses)
{
    auto flat = Image::filled(ui::Color::rgb(90, 160, 200), { 400, 300 });
    EXPECT_LT(flat->pngData(1)->size(), 400u * 300u * 3u / 100);
}

TEST_F(PngEncoderTest, NoPixelsNoPicture)
{
    EXPECT_FALSE(qtbackend::encodePng(nullptr, 4, 4, 1));
    const std::uint32_t one = 0xff000000u;
    EXPECT_FALSE(qtbackend::encodePng(&one, 0, 1, 1));
    EXPECT_FALSE(qtbackend::encodePng(&one, 1, -1, 1));
}

} // namespace
