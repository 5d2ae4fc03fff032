/*
 * Writes small pictures into a package folder below the test's own root and loads them by name.
 * The sizes and colours tell which file was read: the @2x variant has to win over the plain one,
 * and the plain one serves when it stands alone. A second table holds the rule for which names may
 * be looked up at all.
 */
#include "platform/ui/NamedImages.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"

#include "support/EnvironmentTest.h"

namespace {

using ui::NamedImages;

class NamedImagesTest : public testing_support::EnvironmentTest {
protected:
    NamedImagesTest() { env().paths().setResources(root() + "/package"); }

    // A failed ASSERT here leaves only this helper; the test goes on and fails at its own checks.
    void put(const std::string& name, int pixels, const ui::Color& color)
    {
        std::string path = env().paths().resources() + "/" + name;
        os::file::makeDirectories(path.substr(0, path.rfind('/')));
        auto png = ui::Image::filled(color, { double(pixels), double(pixels) })->pngData();
        ASSERT_TRUE(png);
        ASSERT_TRUE(os::file::writeAtomically(path, *png));
    }
};

TEST_F(NamedImagesTest, ScreenScaleVariantWinsAndKeepsItsScale)
{
    put("btn/star.png", 10, ui::Color::red());
    put("btn/star@2x.png", 20, ui::Color::blue());
    put("btn/plain.png", 10, ui::Color::green());
    put("Common/badge", 6, ui::Color::green());

    auto star = NamedImages::image("btn/star.png");
    ASSERT_TRUE(star);
    // 20 pixels at scale 2 are 10 points, the size of the plain file; blue proves that the @2x
    // file was read.
    EXPECT_EQ(star->scale(), 2);
    EXPECT_EQ(star->size(), (ui::Size { 10, 10 }));
    EXPECT_EQ(star->colorAt(0, 0), ui::Color::blue());

    auto plain = NamedImages::image("btn/plain.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scale(), 1);
    EXPECT_TRUE(NamedImages::image("Common/badge")); // no extension: read as it is

    EXPECT_EQ(NamedImages::image("btn/star.png"), star); // cached
    EXPECT_FALSE(NamedImages::image("btn/missing.png"));
}

TEST_F(NamedImagesTest, OnlyNamesInsideThePackage)
{
    struct Case {
        const char* name;
        bool inside;
    };
    // Only a whole path part of two dots is refused, so "a..b" passes. "btn/.." is refused
    // although it would not leave the package.
    const Case cases[] = {
        { "btn/star.png", true },
        { "a..b/star.png", true },
        { "..star.png", true },
        { "", false },
        { "/etc/passwd", false },
        { "../star.png", false },
        { "btn/../../star.png", false },
        { "btn/..", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamedImages::isPackageName(c.name), c.inside) << c.name;
}

} // namespace
