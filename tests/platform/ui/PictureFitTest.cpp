/*
 * Checks the helper that finds pictures drawn with fewer pixels than the place they fill on a 2x
 * screen. Each test puts a picture in a small view tree, as an image view, inside a zooming scroll
 * view or as a button's background, and looks at the lines picturesShownLarger gives for the tree.
 * Pictures that lose nothing by growing, such as a single colour or one with stretch caps, are
 * left out, as are hidden views.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include "support/EnvironmentTest.h"
#include "support/PictureFit.h"

#include <vector>

namespace {

using namespace ui;

class PictureFitTest : public testing_support::EnvironmentTest { };

// A picture of `w` x `h` pixels at `scale` with two colours, so it is not one colour.
ImagePtr picture(int w, int h, double scale)
{
    // The buffer must hold exactly w x h pixels, and w and h must be at least 1 for the front
    // pixel to exist.
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), 0xff00d186u);
    pixels.front() = 0xffffffffu;
    return Image::create(w, h, scale, std::move(pixels));
}

TEST_F(PictureFitTest, FindsPicturesShownLargerThanTheyAreDrawn)
{
    struct Case {
        const char* what;
        ImagePtr image;
        Rect frame;
        ContentMode mode;
        bool flagged;
    };
    // Points times 2 are compared with the picture's pixels. The 40x12 picture at 1x needs 80x24
    // and is flagged. Filling keeps the proportions, so the larger ratio decides: 232 points need
    // 464 pixels and the short picture has 320, while the photo needs 216 of its 300 and passes
    // although it is 1x.
    const std::vector<Case> cases {
        { "a 2x picture at its own size", picture(80, 24, 2), { 0, 0, 40, 12 }, ContentMode::ScaleToFill, false },
        { "a 2x picture shown smaller", picture(80, 24, 2), { 0, 0, 20, 6 }, ContentMode::ScaleToFill, false },
        { "three dots stretched over the screen", picture(80, 24, 2), { 0, 0, 375, 667 }, ContentMode::ScaleToFill,
            true },
        { "a 1x picture on a 2x screen", picture(40, 12, 1), { 0, 0, 40, 12 }, ContentMode::ScaleToFill, true },
        { "a short picture filling a taller place", picture(750, 320, 2), { 0, 0, 375, 232 },
            ContentMode::ScaleAspectFill, true },
        { "a photo filling its square", picture(400, 300, 1), { 0, 0, 108, 108 }, ContentMode::ScaleAspectFill, false },
        { "a small picture centred", picture(40, 40, 2), { 0, 0, 300, 300 }, ContentMode::Center, false },
        { "one colour stretched", Image::filled(Color::white(), { 1, 1 }, 1), { 0, 0, 375, 44 },
            ContentMode::ScaleToFill, false },
        { "a picture with stretch caps", picture(40, 40, 2)->stretchable(8, 8), { 0, 0, 200, 44 },
            ContentMode::ScaleToFill, false },
    };
    for (const auto& c : cases) {
        auto root = View::create({ 0, 0, 375, 667 });
        auto view = ImageView::create(c.frame);
        view->setContentMode(c.mode);
        view->setImage(c.image);
        root->addSubview(view);
        EXPECT_EQ(!ui::testing::picturesShownLarger(*root).empty(), c.flagged) << c.what;
        // The same view again, hidden: even the flagged cases have to fall silent.
        view->setHidden(true);
        EXPECT_TRUE(ui::testing::picturesShownLarger(*root).empty()) << c.what << ", hidden";
    }
}

TEST_F(PictureFitTest, LeavesZoomablePhotosAlone)
{
    auto root = View::create({ 0, 0, 375, 667 });
    auto scroll = ScrollView::create({ 0, 0, 375, 667 });
    auto photo = ImageView::create({ 0, 0, 375, 562 });
    photo->setContentMode(ContentMode::ScaleAspectFit);
    // Fitting 640x960 into 375x562 gives about 0.585 points a pixel, or 1.17 screen pixels, so it
    // is flagged until the scroll view allows zooming.
    photo->setImage(picture(640, 960, 2));
    scroll->addSubview(photo);
    root->addSubview(scroll);
    EXPECT_FALSE(ui::testing::picturesShownLarger(*root).empty());
    scroll->setMaximumZoomScale(3);
    EXPECT_TRUE(ui::testing::picturesShownLarger(*root).empty());
}

TEST_F(PictureFitTest, ChecksEveryStateOfAButtonBackground)
{
    auto root = View::create({ 0, 0, 375, 667 });
    auto button = Button::create(ButtonType::Custom, { 130, 533, 110, 40 });
    // 220x80 pixels at 2x are exactly the button's 110x40 points.
    button->setBackgroundImage(picture(220, 80, 2));
    root->addSubview(button);
    EXPECT_TRUE(ui::testing::picturesShownLarger(*root).empty());

    // The pressed picture was drawn for an older, smaller button.
    button->setBackgroundImage(picture(240, 72, 2), ControlState::Highlighted);
    auto found = ui::testing::picturesShownLarger(*root);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("Button"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("240x72 pixels shown at 110x40 points"), std::string::npos) << found[0];
}

} // namespace
