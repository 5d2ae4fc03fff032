#include "platform/ui/DecodedPictureCache.h"
#include "platform/ui/NamedImages.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/qt/QtImageCodecs.h"

#include "support/EnvironmentTest.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <sys/stat.h>

namespace {

using ui::DecodedPictureCache;
using ui::NamedImages;

// 800 x 700 pixels with a gradient and a translucent band: large enough to
// be kept, and no two rows alike, so a copy of the wrong rows shows.
ui::ImagePtr largePicture(std::uint32_t tint)
{
    const int w = 800, h = 700;
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t alpha = y < 100 ? 0x80 : 0xff;
            const std::uint32_t r = (x * alpha / 800) & 0xff, g = (y * alpha / 700) & 0xff, b = tint * alpha / 255;
            pixels[std::size_t(y) * w + x] = alpha << 24 | r << 16 | g << 8 | b;
        }
    return ui::Image::create(w, h, 1, std::move(pixels));
}

const std::string& largePng(std::uint32_t tint)
{
    static std::map<std::uint32_t, std::string> made;
    auto& png = made[tint];
    if (png.empty())
        png = largePicture(tint)->pngData().value_or("");
    return png;
}

class DecodedPictureCacheTest : public testing_support::EnvironmentTest {
protected:
    static constexpr const char* kName = "login/login_page_bg.png";
    static constexpr const char* kFile = "login/login_page_bg@2x.png";

    DecodedPictureCacheTest() { env().paths().setResources(root() + "/package"); }
    ~DecodedPictureCacheTest() override { qtbackend::installImageCodecs(); }

    std::string folder() const { return root() + "/caches/pictures"; }
    std::string copyPath() const { return DecodedPictureCache(folder()).pathFor(kFile); }

    void put(const std::string& file, const std::string& bytes)
    {
        std::string path = env().paths().resources() + "/" + file;
        os::file::makeDirectories(path.substr(0, path.rfind('/')));
        ASSERT_TRUE(os::file::writeAtomically(path, bytes));
    }

    // A start of the app: a fresh set of named pictures that keeps copies.
    ui::ImagePtr start(const std::string& name = kName)
    {
        NamedImages images;
        images.keepDecodedCopies(folder());
        return images.load(name);
    }

    // A start where nothing can be decoded: only a kept copy gives the picture.
    ui::ImagePtr startWithoutDecoders()
    {
        ui::Image::installCodecs(nullptr, nullptr);
        auto image = start();
        qtbackend::installImageCodecs();
        return image;
    }
};

TEST_F(DecodedPictureCacheTest, ALargePictureIsReadBackDecodedAtTheNextStart)
{
    put(kFile, largePng(0x40));
    auto decoded = start();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->scale(), 2);

    struct stat info { };
    ASSERT_EQ(::stat(copyPath().c_str(), &info), 0);
    EXPECT_EQ(std::size_t(info.st_size), 48 + std::size_t(800) * 700 * 4);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto kept = startWithoutDecoders();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pixelWidth(), 800);
    EXPECT_EQ(kept->pixelHeight(), 700);
    EXPECT_EQ(kept->scale(), 2);
    EXPECT_EQ(kept->pixels(), decoded->pixels());
}

TEST_F(DecodedPictureCacheTest, ADamagedOrForeignCopyIsIgnoredAndWrittenAgain)
{
    struct Case {
        const char* what;
        std::function<void(std::string& copy)> damage;
    };
    const Case cases[] = {
        { "cut short by a byte", [](std::string& c) { c.pop_back(); } },
        { "cut short to its header", [](std::string& c) { c.resize(48); } },
        { "empty", [](std::string& c) { c.clear(); } },
        { "a byte longer", [](std::string& c) { c.push_back('x'); } },
        { "a pixel changed", [](std::string& c) { c[48 + 4 * 1000 + 1] ^= 0x01; } },
        { "a pixel changed past the first megabyte", [](std::string& c) { c[48 + 4 * 300001 + 2] ^= 0x10; } },
        { "the last pixel changed", [](std::string& c) { c.back() ^= 0x80; } },
        { "another mark", [](std::string& c) { c[0] ^= 0x20; } },
        { "another version of the format", [](std::string& c) { c[8] = 9; } },
        { "another width", [](std::string& c) { c[12] = 0x21; } },
        { "another source length", [](std::string& c) { c[24] ^= 0x01; } },
        { "another source digest", [](std::string& c) { c[32] ^= 0x01; } },
        { "another pixel digest", [](std::string& c) { c[40] ^= 0x01; } },
    };
    put(kFile, largePng(0x40));
    auto decoded = start();
    ASSERT_TRUE(decoded);
    const std::string good = *os::file::read(copyPath());
    for (const auto& c : cases) {
        std::string copy = good;
        c.damage(copy);
        ASSERT_TRUE(os::file::writeAtomically(copyPath(), copy));

        EXPECT_FALSE(startWithoutDecoders()) << c.what << ": the damaged copy was used";
        auto again = start();
        ASSERT_TRUE(again) << c.what;
        EXPECT_EQ(again->pixels(), decoded->pixels()) << c.what;
        EXPECT_TRUE(os::file::read(copyPath()) == good) << c.what << ": the copy was not written again";
    }
}

// A copy is read back exactly at every size: its pixels arrive in chunks of
// 128 KB, and their count need not fill the last chunk, nor a whole number
// of the digest's 32-byte blocks. A copy with no pixel less than opaque
// reads back known to be opaque; one translucent pixel, the last included,
// makes it not known.
TEST_F(DecodedPictureCacheTest, ACopyIsReadBackExactlyAtEverySize)
{
    struct Case {
        int width, height;
    };
    const Case cases[] = { { 128, 128 }, { 131, 129 }, { 181, 181 }, { 256, 256 }, { 257, 255 }, { 751, 701 } };
    for (const auto& c : cases) {
        for (std::size_t translucent : { std::size_t(0), std::size_t(1), std::size_t(c.width) * c.height }) {
            std::vector<std::uint32_t> pixels(std::size_t(c.width) * std::size_t(c.height));
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = 0xff000000u | std::uint32_t(i * 2654435761u >> 8);
            if (translucent > 0)
                pixels[translucent - 1] = 0x80402010u;
            const auto picture = ui::Image::create(c.width, c.height, 1, std::move(pixels));
            const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height)
                + (translucent > 0 ? " with translucent pixel " + std::to_string(translucent - 1) : " opaque");
            std::filesystem::remove_all(folder());
            put(kFile, *picture->pngData());
            auto decoded = start();
            ASSERT_TRUE(decoded) << what;
            auto kept = startWithoutDecoders();
            ASSERT_TRUE(kept) << what << ": the copy was not read back";
            EXPECT_TRUE(kept->pixels() == picture->pixels()) << what;
            EXPECT_EQ(decoded->isKnownOpaque(), translucent == 0) << what;
            EXPECT_EQ(kept->isKnownOpaque(), translucent == 0) << what;
        }
    }
}

TEST_F(DecodedPictureCacheTest, ACopyOfAnotherVersionOfThePictureIsReplaced)
{
    put(kFile, largePng(0x40));
    auto before = start();
    put(kFile, largePng(0xc0));
    auto after = start();
    ASSERT_TRUE(before && after);
    EXPECT_NE(after->pixels(), before->pixels());
    EXPECT_EQ(after->pixels(), ui::Image::decode(largePng(0xc0), 2)->pixels());

    auto kept = startWithoutDecoders();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pixels(), after->pixels());
}

// The pictures' kept copies this process has mapped, by the lines of its map.
int mappedCopies()
{
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        count += line.find(".pixels") != std::string::npos;
    return count;
}

// A picture read back is shown from its copy where it lies: it keeps its
// pixels while the copy is replaced by another version's or the folder is
// cleared, and the copy is let go with the last picture made from it.
TEST_F(DecodedPictureCacheTest, APictureReadBackKeepsItsPixelsUntilItsLastUserGoes)
{
    put(kFile, largePng(0x40));
    const auto decoded = start();
    ASSERT_TRUE(decoded);
    const std::vector<std::uint32_t> expected = decoded->pixels();
    const int before = mappedCopies();

    auto kept = startWithoutDecoders();
    ASSERT_TRUE(kept);
    auto stretched = kept->stretchable(10, 10);
    EXPECT_EQ(stretched->pixels().data(), kept->pixels().data());
    EXPECT_EQ(mappedCopies(), before + 1);

    const std::function<void()> changes[] = {
        [&] {
            put(kFile, largePng(0xc0));
            ASSERT_TRUE(start());
        },
        [&] { std::filesystem::remove_all(folder()); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_TRUE(kept->pixels() == expected);
        EXPECT_TRUE(stretched->pixels() == expected);
    }
    kept.reset();
    EXPECT_EQ(mappedCopies(), before + 1) << "let go while a picture made from it is alive";
    stretched.reset();
    EXPECT_EQ(mappedCopies(), before);
}

TEST_F(DecodedPictureCacheTest, OnlyPicturesFrom128By128PixelsAreKept)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        bool kept;
    };
    // A PNG header that declares a large picture, with nothing behind it.
    std::string header = largePng(0x40).substr(0, 33);
    auto picture = [](double width, double height) {
        return *ui::Image::filled(ui::Color::red(), { width, height })->pngData();
    };
    const Case cases[] = {
        { "an icon", picture(40, 40), true, false },
        { "a picture a pixel short", picture(128, 127), true, false },
        { "a picture of 128 x 128 pixels", picture(128, 128), true, true },
        { "a caption of 616 x 234 pixels", picture(616, 234), true, true },
        { "a large picture's header alone", header, false, false },
        { "no picture", "not a picture at all, but long enough to have a header", false, false },
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder());
        put(kFile, c.bytes);
        auto loaded = start();
        EXPECT_EQ(loaded != nullptr, c.loads) << c.what;
        EXPECT_EQ(std::filesystem::exists(folder()) && !std::filesystem::is_empty(folder()), c.kept) << c.what;
        if (!c.kept)
            continue;
        // The next start reads it back, with the decoders gone.
        auto again = startWithoutDecoders();
        ASSERT_TRUE(again) << c.what;
        EXPECT_EQ(again->pixels(), loaded->pixels()) << c.what;
    }
}

TEST_F(DecodedPictureCacheTest, WithoutAFolderOrWhereItTakesNoFileThePictureIsDecoded)
{
    put(kFile, largePng(0x40));
    NamedImages plain;
    auto decoded = plain.load(kName);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(std::filesystem::exists(folder()));

    // The cache folder's place is taken by a file.
    os::file::makeDirectories(root() + "/caches");
    ASSERT_TRUE(os::file::writeAtomically(folder(), "a file"));
    auto again = start();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixels(), decoded->pixels());
}

} // namespace
