#include "shared/view/DividingView.h"
#include "shared/view/LaceView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

namespace {

class DecorativeStripsTest : public testing_support::EnvironmentTest { };

// The divider line keeps the width the strip had when it was made, and shows
// the top left of the line picture: twice the screen width by 2 of its pixels
// (the picture is drawn that wide for it).
TEST_F(DecorativeStripsTest, DividerLineKeepsItsFirstWidth)
{
    auto strip = DividingView::initWithFrame({ 0, 100, 200, 10 });
    ASSERT_TRUE(strip->dividing());
    EXPECT_EQ(strip->dividing()->frame(), ui::Rect(0, 0, 200, 0.5));
    EXPECT_EQ(strip->backgroundColor(), ui::Color::white());

    strip->setFrame({ 0, 100, 375, 10 });
    EXPECT_EQ(strip->dividing()->frame().size.width, 200);

    const auto& line = strip->dividing()->image();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->pixelWidth(), static_cast<int>(2 * ui::Screen::kWidth));
    EXPECT_EQ(line->pixelHeight(), 2);
}

// The lace is 775 by 5.5 at the top left whatever the owner makes the strip,
// and reaches past a narrow strip because the strip does not clip it.
TEST_F(DecorativeStripsTest, LaceKeepsItsOwnSize)
{
    for (const ui::Rect frame : { ui::Rect(0, 0, 375, 10), ui::Rect(0, 40, 100, 2), ui::Rect(0, 0, 1000, 60) }) {
        auto strip = LaceView::initWithFrame(frame);
        ASSERT_TRUE(strip->lace());
        EXPECT_EQ(strip->lace()->frame(), ui::Rect(0, 0, 775, 5.5));
        EXPECT_TRUE(strip->lace()->image());
        EXPECT_FALSE(strip->clipsToBounds());
    }
}

// Both strips paint their panels over a dark page, and neither picture is
// shown larger than it is drawn.
TEST_F(DecorativeStripsTest, StripsDrawTheirPictures)
{
    ui::testing::useQtText();
    auto page = ui::View::create({ 0, 0, 375, 60 });
    page->setBackgroundColor(ui::Color::black());
    auto lace = LaceView::initWithFrame({ 0, 0, 375, 20 });
    auto line = DividingView::initWithFrame({ 0, 30, 375, 20 });
    page->addSubview(lace);
    page->addSubview(line);
    auto shot = ui::testing::snapshot(*page);
    ASSERT_TRUE(shot);
    EXPECT_EQ(ui::testing::inkIn(*shot, { 0, 0, 375, 20 }, ui::Color::black()), 375 * 20);
    EXPECT_EQ(ui::testing::inkIn(*shot, { 0, 30, 375, 20 }, ui::Color::black()), 375 * 20);
    EXPECT_FALSE(ui::testing::renderPng(*page, "share/decorative_strips").empty());
}

} // namespace
