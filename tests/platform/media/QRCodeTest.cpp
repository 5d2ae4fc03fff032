#include "platform/media/QRCode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QRCode, DrawnCodesReadBackAtEveryScale)
{
    for (const std::string& text : { std::string("https://www.quillmere.example/download"),
             std::string("https://www.quillmere.example/i/88?from=share&id=7") }) {
        for (double scale : { 1.0, 2.0, 3.0 }) {
            auto image = media::QRCode::imageForText(text, 140, scale);
            ASSERT_TRUE(image) << text << " " << scale;
            EXPECT_EQ(image->pixelWidth(), int(140 * scale));
            EXPECT_DOUBLE_EQ(image->size().width, 140);
            EXPECT_EQ(media::QRCode::decode(*image), text) << scale;
        }
    }
}

TEST(QRCode, NothingToDrawOrRead)
{
    EXPECT_FALSE(media::QRCode::imageForText("", 140, 2));
    EXPECT_FALSE(media::QRCode::imageForText("x", 0, 2));
    EXPECT_FALSE(media::QRCode::imageForText(std::string(8000, 'a'), 140, 2)) << "too long for any code";
    auto blank = ui::Image::filled(ui::Color::white(), { 50, 50 }, 1);
    EXPECT_EQ(media::QRCode::decode(*blank), std::nullopt);
}

} // namespace
