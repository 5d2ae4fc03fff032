#include "kit/view/ImageDownloader.h"

#include "kit/category/NSString+Misc.h"
#include "kit/external/WebImageManager.h"
#include "kit/view/ImageMaxInnerCircleLoader.h"
#include "kit/view/ImageMaxInnerRectangleLoader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "platform/os/FileUtil.h"
#include "platform/ui/ImageView.h"

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testing_support::LoopbackServer;

// A 40 x 20 picture, served as PNG.
std::string widePng()
{
    return *ui::Image::filled(ui::Color::red(), { 40, 20 })->pngData();
}

class ImageDownloaderTest : public testing_support::EnvironmentTest {
protected:
    ImageDownloaderTest()
    {
        server_.server().Get(
            "/a.jpg", [](const httplib::Request&, httplib::Response& res) { res.set_content(widePng(), "image/png"); });
        server_.reply("/broken.jpg", "not a picture", 200, "image/jpeg");
        server_.reply("/missing.jpg", "", 404, "text/plain");
        server_.start();
        placeholder_ = ui::Image::filled(ui::Color::blue(), { 2, 2 });
        errorImage_ = ui::Image::filled(ui::Color::green(), { 3, 3 });
    }

    // Loads through the chain and waits for the manager to settle.
    std::shared_ptr<ui::ImageView> show(
        const std::shared_ptr<ImageDownloader>& loader, const std::string& path, bool withError = false)
    {
        auto view = ui::ImageView::create();
        loader->load(server_.url(path)).placeholder(placeholder_);
        loader->error(withError ? errorImage_ : nullptr);
        loader->into(view);
        EXPECT_TRUE(runUntil([] { return WebImageManager::sharedManager()->pendingCount() == 0; }));
        return view;
    }
    std::size_t requestsFor(const std::string& target)
    {
        std::size_t n = 0;
        for (auto& seen : server_.requests())
            n += seen.target == target;
        return n;
    }

    LoopbackServer server_;
    ui::ImagePtr placeholder_;
    ui::ImagePtr errorImage_;
};

TEST_F(ImageDownloaderTest, EachShapeIsDownloadedCroppedAndCachedApart)
{
    auto square = show(ImageMaxInnerSquareLoader::loader(), "/a.jpg");
    ASSERT_TRUE(square->image());
    EXPECT_EQ(square->image()->size(), (ui::Size { 20, 20 }));
    auto circle = show(ImageMaxInnerCircleLoader::loader(), "/a.jpg");
    ASSERT_TRUE(circle->image());
    EXPECT_EQ(circle->image()->size(), (ui::Size { 20, 20 }));
    EXPECT_EQ(requestsFor("/a.jpg?ImageMaxInnerSquareLoader"), 1u);
    EXPECT_EQ(requestsFor("/a.jpg?ImageMaxInnerCircleLoader"), 1u);

    // Cached shaped, on disk under the MD5 of the shaped address.
    auto manager = WebImageManager::sharedManager();
    std::string shaped = server_.url("/a.jpg?ImageMaxInnerSquareLoader");
    std::string file = manager->cachePathForKey(shaped);
    EXPECT_EQ(std::filesystem::path(file).filename().string(), *NSStringMisc::md5(shaped));
    const std::string bytes = *os::file::read(file);
    auto onDisk = ui::Image::decode(bytes);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->size(), (ui::Size { 20, 20 }));
    EXPECT_TRUE(onDisk->pixels() == square->image()->pixels()) << "the very pixels shown";
    // Written at zlib's quickest level, which the deflate header names.
    const std::size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(bytes[idat + 5]) >> 6, 0);
    for (auto& entry : std::filesystem::directory_iterator(manager->cacheFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file left";

    // Again: from memory, then from disk, without a request; the address leaves the pending list.
    auto again = show(ImageMaxInnerSquareLoader::loader(), "/a.jpg");
    EXPECT_EQ(again->image(), square->image());
    manager->clearMemory();
    auto fromDisk = show(ImageMaxInnerSquareLoader::loader(), "/a.jpg");
    ASSERT_TRUE(fromDisk->image());
    EXPECT_EQ(fromDisk->image()->size(), (ui::Size { 20, 20 }));
    EXPECT_EQ(requestsFor("/a.jpg?ImageMaxInnerSquareLoader"), 1u);
    EXPECT_EQ(ImageMaxInnerSquareLoader::loader()->pendingCount(), 0u);

    // A file the cache wrote at the writer's default level still shows.
    ASSERT_TRUE(os::file::writeAtomically(file, *square->image()->pngData()));
    manager->clearMemory();
    auto older = show(ImageMaxInnerSquareLoader::loader(), "/a.jpg");
    ASSERT_TRUE(older->image());
    EXPECT_TRUE(older->image()->pixels() == square->image()->pixels());
    EXPECT_EQ(requestsFor("/a.jpg?ImageMaxInnerSquareLoader"), 1u);
}

TEST_F(ImageDownloaderTest, AddressesCarryTheShapeName)
{
    auto square = ImageMaxInnerSquareLoader::loader();
    square->load(std::string("http://h/a.jpg"));
    EXPECT_EQ(square->currentImageURL(), "http://h/a.jpg?ImageMaxInnerSquareLoader");
    square->load(std::string("http://h/a.jpg?w=1"));
    EXPECT_EQ(square->currentImageURL(), "http://h/a.jpg?w=1&ImageMaxInnerSquareLoader");
    EXPECT_TRUE(square->matchesImageURL("http://h/a.jpg?w=1&ImageMaxInnerSquareLoader"));
    square->removeImageURL("http://h/a.jpg?w=1&ImageMaxInnerSquareLoader");
    EXPECT_FALSE(square->matchesImageURL("http://h/a.jpg?w=1&ImageMaxInnerSquareLoader"));

    auto golden = ImageMaxInnerRectangleLoader::loaderWithGoldenRatio();
    EXPECT_EQ(golden, ImageMaxInnerRectangleLoader::loaderWithRatio(1.618));
    EXPECT_EQ(golden->downloaderName(), "ImageMaxInnerRectangleLoader-1.618");
    EXPECT_EQ(ImageMaxInnerRectangleLoader::sharedLoader(1.618), ImageMaxInnerRectangleLoader::sharedLoader(1.618));
}

TEST_F(ImageDownloaderTest, RectangleLoaderCutsToTheRatio)
{
    auto view = show(ImageMaxInnerRectangleLoader::loaderWithRatio(1.0), "/a.jpg");
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (ui::Size { 20, 20 }));
}

TEST_F(ImageDownloaderTest, NotAnAddressMakesIntoDoNothing)
{
    auto loader = ImageMaxInnerSquareLoader::loader();
    loader->load(std::nullopt);
    auto view = ui::ImageView::create();
    loader->into(view);
    EXPECT_FALSE(view->image());
    EXPECT_EQ(WebImageManager::sharedManager()->pendingCount(), 0u);
}

struct FailureCase {
    const char* name;
    std::string address; // "/path" on the loopback server, or a full address
    bool withError;
};

TEST_F(ImageDownloaderTest, FailuresShowTheErrorPictureOrKeepThePlaceholder)
{
    const FailureCase cases[] = {
        { "server error", "/missing.jpg", true },
        { "not a picture", "/broken.jpg", true },
        { "no error picture", "/missing.jpg", false },
        { "local file", "file:///etc/passwd", true },
    };
    auto loader = ImageMaxInnerSquareLoader::loader();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = ui::ImageView::create();
        std::string url = c.address[0] == '/' ? server_.url(c.address) : c.address;
        loader->load(url).placeholder(placeholder_).error(c.withError ? errorImage_ : nullptr).into(view);
        EXPECT_EQ(view->image(), placeholder_);
        ASSERT_TRUE(runUntil([] { return WebImageManager::sharedManager()->pendingCount() == 0; }));
        runUntil([] { return false; }, 0.05);
        EXPECT_EQ(view->image(), c.withError ? errorImage_ : placeholder_);
        EXPECT_EQ(loader->pendingCount(), 0u);
        EXPECT_FALSE(
            std::filesystem::exists(WebImageManager::sharedManager()->cachePathForKey(*loader->currentImageURL())))
            << "nothing cached under a failed address";
    }
}

TEST_F(ImageDownloaderTest, ReboundViewForgetsItsEarlierLoad)
{
    auto manager = WebImageManager::sharedManager();
    auto view = ui::ImageView::create();
    int first = 0;
    int second = 0;
    manager->setImageWithURL(view, server_.url("/a.jpg"), placeholder_, [&](auto...) { ++first; });
    manager->setImageWithURL(view, server_.url("/a.jpg?x=2"), placeholder_, [&](auto...) { ++second; });
    ASSERT_TRUE(runUntil([&] { return second == 1; }));
    runUntil([] { return false; }, 0.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(manager->pendingCount(), 0u);
}

TEST_F(ImageDownloaderTest, ViewReboundToTheSameAddressDownloadsItOnce)
{
    // A list reloaded twice in a row rebinds its cells before the first disk
    // lookup answers.
    auto view = ui::ImageView::create();
    for (int i = 0; i < 3; ++i)
        ImageMaxInnerSquareLoader::loader()->load(server_.url("/a.jpg")).placeholder(placeholder_).into(view);
    // Waits for the downloaded picture itself (not the placeholder), then a
    // moment more for a second download that must not come.
    ASSERT_TRUE(runUntil([&] {
        return WebImageManager::sharedManager()->pendingCount() == 0 && view->image()
            && view->image()->size() == ui::Size { 20, 20 };
    }));
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(view->image()->size(), (ui::Size { 20, 20 }));
    EXPECT_EQ(requestsFor("/a.jpg?ImageMaxInnerSquareLoader"), 1u);
}

TEST_F(ImageDownloaderTest, UnclaimedPictureIsCachedAsItCame)
{
    auto view = show(ImageDownloader::sharedDownloader(std::nullopt), "/a.jpg");
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (ui::Size { 40, 20 }));
    auto manager = WebImageManager::sharedManager();
    view = ui::ImageView::create();
    bool done = false;
    manager->setImageWithURL(view, server_.url("/a.jpg"), nullptr, [&](auto...) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(view->image()->size(), (ui::Size { 40, 20 }));
}

TEST_F(ImageDownloaderTest, ClearDiskDeletesOnlyInsideTheCacheFolder)
{
    show(ImageMaxInnerSquareLoader::loader(), "/a.jpg");
    auto manager = WebImageManager::sharedManager();
    std::string outside = root() + "/keep.txt";
    ASSERT_TRUE(os::file::writeAtomically(outside, "keep"));
    std::filesystem::create_symlink(outside, manager->cacheFolder() + "/link");
    manager->clearDisk();
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(manager->cachePathForKey(server_.url("/a.jpg?ImageMaxInnerSquareLoader"))));
}

} // namespace
