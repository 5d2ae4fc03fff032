#include "platform/ui/ImageCanvas.h"

#include "platform/ui/Path.h"

#include "support/EnvironmentTest.h"

namespace {

using namespace ui;
using Orientation = Image::Orientation;

constexpr std::uint32_t kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu, kWhite = 0xffffffffu;

class ImageCanvasTest : public testing_support::EnvironmentTest { };

TEST_F(ImageCanvasTest, SizesAndStartingPixels)
{
    EXPECT_FALSE(ImageCanvas::create({ 0, 10 }, 1, false));
    EXPECT_FALSE(ImageCanvas::create({ 10, 10 }, 0, false));
    EXPECT_FALSE(ImageCanvas::create({ 1e6, 1e6 }, 2, false)); // refused, not allocated

    auto canvas = ImageCanvas::create({ 10.2, 5 }, 2, false);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->pixelWidth(), 21); // rounded up
    EXPECT_EQ(canvas->pixelHeight(), 10);
    EXPECT_EQ(canvas->image()->colorAt(0, 0), Color::clear());
    EXPECT_EQ(ImageCanvas::create({ 2, 2 }, 1, true)->image()->colorAt(1, 1), Color::black());
}

// A stored 2 x 1 picture (red, green) drawn upright for each orientation.
TEST_F(ImageCanvasTest, DrawingAppliesTheOrientation)
{
    auto stored = Image::create(2, 1, 1, { kRed, kGreen });
    struct Case {
        Orientation orientation;
        Size shown;
        std::vector<std::uint32_t> pixels; // row by row, as shown
    };
    const Case cases[] = {
        { Orientation::Up, { 2, 1 }, { kRed, kGreen } },
        { Orientation::UpMirrored, { 2, 1 }, { kGreen, kRed } },
        { Orientation::Down, { 2, 1 }, { kGreen, kRed } },
        { Orientation::DownMirrored, { 2, 1 }, { kRed, kGreen } },
        { Orientation::Left, { 1, 2 }, { kGreen, kRed } }, // turned a quarter anticlockwise
        { Orientation::Right, { 1, 2 }, { kRed, kGreen } }, // turned a quarter clockwise
        { Orientation::LeftMirrored, { 1, 2 }, { kRed, kGreen } },
        { Orientation::RightMirrored, { 1, 2 }, { kGreen, kRed } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        auto canvas = ImageCanvas::create(c.shown, 1, false);
        canvas->drawImage(*stored->withOrientation(c.orientation), { { 0, 0 }, c.shown });
        EXPECT_EQ(canvas->image()->pixels(), c.pixels);
    }
}

TEST_F(ImageCanvasTest, DrawingScalesIntoTheRectangle)
{
    auto stripes = Image::create(2, 2, 1, { kRed, kBlue, kRed, kBlue });
    auto canvas = ImageCanvas::create({ 8, 4 }, 1, false);
    canvas->drawImage(*stripes, { 2, 0, 4, 4 });
    auto out = canvas->image();
    EXPECT_EQ(out->colorAt(0, 0), Color::clear()); // outside the rectangle
    EXPECT_EQ(out->pixels()[2], kRed);
    EXPECT_EQ(out->pixels()[5], kBlue);
    EXPECT_EQ(out->colorAt(7, 3), Color::clear());

    // Reduced to one pixel, the picture averages.
    auto one = ImageCanvas::create({ 1, 1 }, 1, false);
    one->drawImage(*stripes, { 0, 0, 1, 1 });
    EXPECT_NEAR(one->image()->colorAt(0, 0).r(), 0.5, 0.01);
    EXPECT_NEAR(one->image()->colorAt(0, 0).b(), 0.5, 0.01);
}

TEST_F(ImageCanvasTest, ClipAndTransform)
{
    auto white = Image::create(1, 1, 1, { kWhite });
    auto canvas = ImageCanvas::create({ 20, 20 }, 1, true);
    canvas->clipPath(Path::ellipse({ 0, 0, 20, 20 }));
    canvas->drawImage(*white, { 0, 0, 20, 20 });
    auto out = canvas->image();
    EXPECT_EQ(out->colorAt(0, 0), Color::black());
    EXPECT_EQ(out->colorAt(10, 10), Color::white());
    double edge = out->colorAt(0, 7).r(); // on the rim: partly covered
    EXPECT_GT(edge, 0.0);
    EXPECT_LT(edge, 1.0);

    // A quarter turn about the centre carries a strip on the left to the top.
    auto turned = ImageCanvas::create({ 4, 4 }, 1, false);
    turned->concat(AffineTransform::translation(-2, -2)
                       .concat(AffineTransform::rotation(M_PI / 2))
                       .concat(AffineTransform::translation(2, 2)));
    turned->drawImage(*white, { 0, 0, 1, 4 });
    auto t = turned->image();
    EXPECT_EQ(t->colorAt(1, 0), Color::white());
    EXPECT_EQ(t->colorAt(3, 0), Color::white());
    EXPECT_EQ(t->colorAt(0, 2), Color::clear());
}

TEST_F(ImageCanvasTest, ShrinkingAnOpaquePictureAveragesAsTheGeneralPathDoes)
{
    // Noise, so every box of the average matters.
    std::vector<std::uint32_t> noise(41 * 29);
    std::uint32_t state = 2463534242u;
    for (auto& p : noise) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        p = 0xff000000u | (state & 0xffffffu);
    }
    auto picture = Image::create(41, 29, 1, std::move(noise));
    // Whole, offset into a larger canvas, under a scale transform, and
    // running off the canvas on the left and top or on the right and bottom.
    struct Case {
        Size canvas;
        Rect rect;
        double scale;
    };
    const Case cases[] = { { { 17, 13 }, { 0, 0, 17, 13 }, 1 }, { { 30, 20 }, { 3.5, 2.25, 20, 11 }, 1 },
        { { 12, 9 }, { 0, 0, 12, 9 }, 2 }, { { 20, 12 }, { -6.5, -2, 30, 9 }, 1 },
        { { 20, 12 }, { 8, 4.5, 25, 20 }, 1 } };
    for (const Case& c : cases) {
        auto quick = ImageCanvas::create(c.canvas, c.scale, true);
        auto general = ImageCanvas::create(c.canvas, c.scale, true);
        // A clip that keeps everything sends the same drawing the general way.
        general->clipPath(Path::rect({ -1, -1, c.canvas.width + 2, c.canvas.height + 2 }));
        quick->drawImage(*picture, c.rect);
        general->drawImage(*picture, c.rect);
        const auto quickImage = quick->image(), generalImage = general->image();
        const auto& a = quickImage->pixels();
        const auto& b = generalImage->pixels();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int shift : { 0, 8, 16, 24 }) {
                const int x = int((a[i] >> shift) & 0xff), y = int((b[i] >> shift) & 0xff);
                ASSERT_LE(std::abs(x - y), 1) << "pixel " << i << " channel " << shift << " of " << toString(c.rect);
            }
    }
}

TEST_F(ImageCanvasTest, TakingThePictureHandsOverWhatWasDrawn)
{
    auto canvas = ImageCanvas::create({ 3, 2 }, 2, false);
    ASSERT_TRUE(canvas);
    canvas->drawImage(*Image::create(1, 1, 1, { kBlue }), { 0, 0, 3, 1 });
    auto taken = canvas->takeImage();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->pixelWidth(), 6);
    EXPECT_EQ(taken->scale(), 2);
    EXPECT_EQ(taken->pixels()[0], kBlue);
    EXPECT_EQ(taken->colorAt(5, 3), Color::clear());
    // The canvas is empty afterwards: nothing to draw into and nothing to take.
    canvas->drawImage(*Image::create(1, 1, 1, { kRed }), { 0, 0, 3, 2 });
    EXPECT_FALSE(canvas->takeImage());
    EXPECT_FALSE(canvas->image());
    EXPECT_EQ(taken->pixels()[0], kBlue);
}

} // namespace
