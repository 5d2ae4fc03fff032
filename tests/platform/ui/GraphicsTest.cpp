#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Path.h"
#include "platform/ui/TextLayoutCache.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Toolkit.h"

#include "support/EnvironmentTest.h"

namespace {

using namespace ui;

class GraphicsTest : public testing_support::EnvironmentTest { };

// Every byte `perByte` points wide; counts what it is asked.
class CountingMeasurer final : public TextMeasurer {
public:
    explicit CountingMeasurer(double perByte)
        : perByte_(perByte)
    {
    }
    double width(const std::string& text, const Font&) override
    {
        ++calls;
        return perByte_ * double(text.size());
    }
    double lineHeight(const Font& font) override { return font.pointSize(); }
    double ascender(const Font& font) override { return font.pointSize(); }
    int calls = 0;

private:
    double perByte_;
};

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
    EXPECT_EQ(caps->pixels().data(), img->pixels().data()); // shared, not copied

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

// Heights and drawing ask for the same text again: it is measured once per
// text, font and width, and never with a measurer that has been replaced.
TEST_F(GraphicsTest, LayoutsAreKeptPerTextFontAndWidthUntilTheMeasurerChanges)
{
    const std::string text = "one two three four";
    const Font f = Font::systemFont(10);
    auto narrow = std::make_shared<CountingMeasurer>(2);
    TextMetrics::setMeasurer(narrow);
    const auto first = TextMetrics::layout(text, f, 20);
    EXPECT_EQ(first.lineCount, 2);
    const int measured = narrow->calls;
    EXPECT_EQ(TextMetrics::boundingSize(text, f, 20), first.size);
    EXPECT_EQ(TextMetrics::layout(text, f, 20, 1).lineCount, 1);
    EXPECT_EQ(narrow->calls, measured);

    EXPECT_EQ(TextMetrics::layout(text, f, 40).lineCount, 1);
    EXPECT_GT(narrow->calls, measured);
    const int otherWidth = narrow->calls;
    TextMetrics::layout(text, Font::boldSystemFont(10), 20);
    EXPECT_GT(narrow->calls, otherWidth);

    TextMetrics::setMeasurer(std::make_shared<CountingMeasurer>(4));
    EXPECT_EQ(TextMetrics::layout(text, f, 20).lineCount, 4);
    EXPECT_EQ(TextMetrics::size(text, f).width, 4.0 * double(text.size()));
}

TEST_F(GraphicsTest, KeptLayoutsStayBounded)
{
    for (int i = 0; i < 5000; ++i)
        TextMetrics::boundingSize("text " + std::to_string(i), Font::systemFont(10), 40);
    EXPECT_LE(Toolkit::current().layoutCache().sizeForTesting(), 4096u);
    EXPECT_GT(Toolkit::current().layoutCache().sizeForTesting(), 0u);
}

} // namespace
