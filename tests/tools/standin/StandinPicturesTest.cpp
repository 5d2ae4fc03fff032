// The pictures the stand-in serves are seen on the app's white pages: each
// must show something there, not a white drawing on a clear ground.
#include "platform/qt/QtImageCodecs.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The share of pixels (every fourth of every fourth row) that differ from
// white when the picture lies on a white page.
double inkOnWhite(const ui::Image& picture)
{
    int inked = 0, seen = 0;
    const int w = picture.pixelWidth(), h = picture.pixelHeight();
    for (int y = 0; y < h; y += 4) {
        for (int x = 0; x < w; x += 4, ++seen) {
            ui::Color c = picture.colorAt(x, y);
            auto onWhite = [&](double channel) { return channel * c.alpha() + (1 - c.alpha()); };
            if (onWhite(c.r()) < 0.94 || onWhite(c.g()) < 0.94 || onWhite(c.b()) < 0.94)
                ++inked;
        }
    }
    return seen ? double(inked) / seen : 0;
}

TEST(StandinPicturesTest, EveryServedPictureShowsOnAWhitePage)
{
    qtbackend::installImageCodecs();
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QM_STANDIN_DATA_DIR) + "/img")) {
        if (entry.path().extension() != ".png")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto picture = ui::Image::decode(bytes.str());
        ASSERT_TRUE(picture) << entry.path().filename();
        EXPECT_GT(inkOnWhite(*picture), 0.05) << entry.path().filename() << " is all but blank on white";
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

} // namespace
