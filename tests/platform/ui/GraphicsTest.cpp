#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Path.h"
#include "platform/ui/TextMetrics.h"

#include "support/EnvironmentTest.h"

namespace {

using namespace ui;

class GraphicsTest : public testing_support::EnvironmentTest { };

TEST_F(GraphicsTest, ColoursFromHexTexts)
{
    EXPECT_EQ(Color::fromHexString("#00D186"), Color::rgb(0, 0xD1, 0x86));
    EXPECT_EQ(Color::fromHexString("fff"), Color::white());
    EXPECT_EQ(Color::fromHexString("#8000D186")->alpha(), 128 / 255.0);
    EXPECT_FALSE(Color::fromHexString("#12345"));
    EXPECT_FALSE(Color::fromHexString("#GG0000"));
    EXPECT_FALSE(Color::fromHexString(""));
    EXPECT_EQ(Color::rgb(0xAB, 0, 0xD1, 0.5).hexString(), "#AB00D180");
}

TEST_F(GraphicsTest, FontNamesKeepTheirFamilyAndWeight)
{
    Font f = Font::named("Helvetica-Bold", 14);
    EXPECT_EQ(f.family(), "Helvetica");
    EXPECT_TRUE(f.isBold());
    EXPECT_EQ(f.name(), "Helvetica-Bold");
    EXPECT_TRUE(Font::boldSystemFont(12).isSystem());
    EXPECT_FALSE(Font::named("Helvetica", 12).isBold());
}

TEST_F(GraphicsTest, ImagesCropStretchAndKeepTheirScale)
{
    std::vector<std::uint32_t> px(4 * 2);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = 0xff000000u | std::uint32_t(i);
    auto img = Image::create(4, 2, 2, px);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), (Size { 2, 1 }));
    auto crop = img->cropped({ 1, 0, 1, 1 }); // points: pixels 2..3 of each row
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->pixelWidth(), 2);
    EXPECT_EQ(crop->pixels(), (std::vector<std::uint32_t> { 0xff000002u, 0xff000003u, 0xff000006u, 0xff000007u }));
    EXPECT_FALSE(img->cropped({ 5, 5, 1, 1 }));
    EXPECT_FALSE(Image::create(3, 3, 1, px)); // wrong buffer size

    auto caps = img->resizable({ 0, 0.5, 0, 0.5 });
    EXPECT_TRUE(caps->isResizable());
    EXPECT_EQ(caps->capInsets().left, 0.5);
    EXPECT_EQ(&caps->pixels(), &img->pixels()); // shared, not copied

    auto half = Image::filled(Color::red().withAlpha(0.5));
    EXPECT_NEAR(half->colorAt(0, 0).r(), 1.0, 0.01);
    EXPECT_NEAR(half->colorAt(0, 0).alpha(), 0.5, 0.01);
    EXPECT_TRUE(half->hasAlpha());
}

TEST_F(GraphicsTest, PathsHitTestTheirInside)
{
    Path circle = Path::ellipse({ 0, 0, 100, 100 });
    EXPECT_TRUE(circle.contains({ 50, 50 }));
    EXPECT_FALSE(circle.contains({ 3, 3 }));
    Path pie;
    pie.moveTo({ 50, 50 });
    pie.addArc({ 50, 50 }, 50, 0, 3.14159 / 2, true); // the lower-right quarter on screen
    pie.close();
    EXPECT_TRUE(pie.contains({ 70, 70 }));
    EXPECT_FALSE(pie.contains({ 30, 70 }));
    EXPECT_EQ(Path::rect({ 1, 2, 3, 4 }).bounds(), Rect(1, 2, 3, 4));
}

TEST_F(GraphicsTest, LineBreakingKeepsClosingPunctuationOffTheLineStart)
{
    // Four full-width characters fit per line at 40 points (10-point font).
    auto layout = TextMetrics::layout("你好世界，再见", Font::systemFont(10), 40);
    ASSERT_EQ(layout.lineCount, 2);
    EXPECT_EQ(layout.lines[0].text, "你好世");
    EXPECT_EQ(layout.lines[1].text, "界，再见");

    layout = TextMetrics::layout("averyveryverylongword", Font::systemFont(10), 40);
    EXPECT_EQ(layout.lineCount, 3);
    EXPECT_EQ(layout.lines[0].text, "averyver");

    layout = TextMetrics::layout("one two three four", Font::systemFont(10), 45, 2);
    EXPECT_EQ(layout.lineCount, 2);
    EXPECT_EQ(layout.totalLineCount, 3);
    EXPECT_TRUE(layout.truncated);
    EXPECT_EQ(TextMetrics::size("ab", Font::systemFont(10)), (Size { 10, 12 }));
}

} // namespace
