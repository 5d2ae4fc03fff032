#include "kit/external/FSImageViewer/FSBasicImage.h"
#include "kit/external/FSImageViewer/FSBasicImageSource.h"
#include "kit/external/FSImageViewer/FSImageLoader.h"
#include "kit/external/FSImageViewer/FSImageScrollView.h"
#include "kit/external/FSImageViewer/FSImageTitleView.h"
#include "kit/external/FSImageViewer/FSImageView.h"
#include "kit/external/FSImageViewer/FSImageViewerViewController.h"
#include "kit/external/FSImageViewer/FSPlaceholderImages.h"

#include "kit/app/AppControllers.h"
#include "kit/external/WebImageManager.h"
#include "platform/os/FileUtil.h"
#include "platform/os/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"
#include "support/UiTesting.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testing_support::LoopbackServer;

ui::ImagePtr picture(const ui::Color& color, ui::Size size = { 300, 200 })
{
    return ui::Image::filled(color, size);
}

std::vector<std::shared_ptr<FSImage>> pictures(int count)
{
    std::vector<std::shared_ptr<FSImage>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(
            FSBasicImage::initWithImage(picture(ui::Color(0.1 * i, 0.5, 0.5)), "Picture " + std::to_string(i)));
    return items;
}

// The viewer's title for picture `n` of `count`, in the wording of the
// package's "Localizable" table (or the built-in "%i of %i").
std::string numbered(long n, long count)
{
    std::string format = os::StringTable::loadResource("Localizable").lookup("%i of %i").value_or("%i of %i");
    for (long number : { n, count }) {
        auto at = format.find("%i");
        if (at != std::string::npos)
            format.replace(at, 2, std::to_string(number));
    }
    return format;
}

class FSImageViewerTest : public testing_support::EnvironmentTest {
protected:
    FSImageViewerTest()
    {
        root_ = std::make_shared<ui::ViewController>();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
    }

    // Presents the viewer inside a navigation controller, as the media pages do.
    std::shared_ptr<FSImageViewerViewController> open(std::vector<std::shared_ptr<FSImage>> items, long index)
    {
        auto viewer
            = FSImageViewerViewController::initWithImageSource(FSBasicImageSource::initWithImages(items), index);
        nav_ = ui::NavigationController::create(viewer);
        root_->presentViewController(nav_, false);
        runUntilIdle();
        window_->layoutIfNeeded();
        return viewer;
    }

    // The slots whose page view is in the pager.
    static std::vector<long> pagesInPager(FSImageViewerViewController& viewer)
    {
        std::vector<long> slots;
        for (std::size_t i = 0; i < viewer.imageViews().size(); ++i) {
            auto& page = viewer.imageViews()[i];
            if (page && page->superview() == viewer.scrollView().get())
                slots.push_back(static_cast<long>(i));
        }
        return slots;
    }

    void swipe(FSImageViewerViewController& viewer, double dx)
    {
        ui::testing::swipe(*viewer.scrollView(), dx, 0);
        advance(1.0);
    }

    std::shared_ptr<FSImageView> page(FSImageViewerViewController& viewer, long index)
    {
        return viewer.imageViews().at(static_cast<std::size_t>(index));
    }

    std::shared_ptr<ui::Window> window_ = ui::Window::create();
    std::shared_ptr<ui::ViewController> root_;
    std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(FSImageViewerTest, SwipingPagesThroughTheListWithinItsBounds)
{
    auto viewer = open(pictures(5), 2);
    EXPECT_EQ(viewer->title(), numbered(3, 5));
    EXPECT_EQ(viewer->titleView()->text(), "Picture 2");
    EXPECT_EQ(pagesInPager(*viewer), (std::vector<long> { 1, 2, 3 }));
    EXPECT_EQ(viewer->scrollView()->contentSize(), (ui::Size { 375 * 5, 667 }));
    EXPECT_EQ(viewer->scrollView()->contentOffset().x, 750);
    // Neighbours wait 30 points further out, so a swipe shows a black gap.
    EXPECT_EQ(page(*viewer, 1)->frame().origin.x, 375 - 30);
    EXPECT_EQ(page(*viewer, 3)->frame().origin.x, 3 * 375 + 30);

    struct Step {
        double dx;
        long index;
        std::string title;
        std::vector<long> inPager;
    };
    const Step steps[] = {
        { -200, 3, numbered(4, 5), { 2, 3, 4 } }, { -200, 4, numbered(5, 5), { 3, 4 } },
        { -200, 4, numbered(5, 5), { 3, 4 } }, // the last picture stays
        { 200, 3, numbered(4, 5), { 2, 3, 4 } }, { 200, 2, numbered(3, 5), { 1, 2, 3 } },
        { 200, 1, numbered(2, 5), { 0, 1, 2 } }, { 200, 0, numbered(1, 5), { 0, 1 } },
        { 200, 0, numbered(1, 5), { 0, 1 } }, // the first picture stays
    };
    for (const auto& step : steps) {
        swipe(*viewer, step.dx);
        SCOPED_TRACE(step.title);
        EXPECT_EQ(viewer->currentImageIndex(), step.index);
        EXPECT_EQ(viewer->title(), step.title);
        EXPECT_EQ(viewer->titleView()->text(), "Picture " + std::to_string(step.index));
        EXPECT_EQ(pagesInPager(*viewer), step.inPager);
        EXPECT_EQ(viewer->scrollView()->contentOffset().x, 375.0 * static_cast<double>(step.index));
        EXPECT_EQ(page(*viewer, step.index)->image(), viewer->imageSource()->objectAtIndexedSubscript(step.index));
    }
    EXPECT_FALSE(viewer->barsHidden()) << "a swipe is no tap";
    // Page views are reused across slots: a handful serve the whole list.
    std::size_t made = 0;
    for (auto& v : viewer->imageViews())
        made += v != nullptr;
    EXPECT_LE(made, 4u);
}

TEST_F(FSImageViewerTest, IndexesOutsideTheListAreIgnored)
{
    auto viewer = open(pictures(5), 2);
    for (long index : { 7L, 5L, -1L }) {
        viewer->moveToImageAtIndex(index, false);
        EXPECT_EQ(viewer->currentImageIndex(), 2);
        EXPECT_EQ(viewer->title(), numbered(3, 5));
    }
    viewer->moveToImageAtIndex(4, false);
    EXPECT_EQ(viewer->title(), numbered(5, 5));
    EXPECT_EQ(pagesInPager(*viewer), (std::vector<long> { 3, 4 }));
}

TEST_F(FSImageViewerTest, EmptySourceAndOutOfRangeStartShowNothingAndKeepWorking)
{
    auto empty = open({}, 0);
    EXPECT_TRUE(empty->imageViews().empty());
    EXPECT_TRUE(pagesInPager(*empty).empty());
    empty->moveToImageAtIndex(0, true);
    ASSERT_TRUE(ui::testing::tap(*empty->view()));
    advance(0.5);
    empty->closeViewController();
    advance(1);

    auto viewer = open(pictures(3), 7);
    EXPECT_TRUE(pagesInPager(*viewer).empty());
    viewer->moveToImageAtIndex(1, false);
    EXPECT_EQ(viewer->title(), numbered(2, 3));
    EXPECT_EQ(pagesInPager(*viewer), (std::vector<long> { 0, 1, 2 }));

    auto none = std::make_shared<FSImageViewerViewController>(nullptr, 0);
    none->moveToImageAtIndex(0, false);
    EXPECT_EQ(none->imageSource()->numberOfImages(), 0);
}

// The numbering takes its wording from the package's "Localizable" table and
// keeps the built-in "%i of %i" when the package has none.
TEST_F(FSImageViewerTest, TitleWordingFollowsThePackageTable)
{
    struct Case {
        const char* table;
        const char* title;
    };
    for (const Case& c :
        { Case { nullptr, "3 of 5" }, Case { "\"%i of %i\" = \"第%i张，共%i张\";\n", "第3张，共5张" } }) {
        SCOPED_TRACE(c.title);
        testing_support::TempDir package;
        os::Environment run({ os::Paths::underRoot(root(), package.path()), std::make_shared<os::VirtualClock>() });
        if (c.table) {
            ASSERT_TRUE(os::file::writeAtomically(package.path() + "/Localizable.strings", c.table));
        }
        auto viewer
            = FSImageViewerViewController::initWithImageSource(FSBasicImageSource::initWithImages(pictures(5)), 2);
        viewer->moveToImageAtIndex(2, false);
        EXPECT_EQ(viewer->title(), c.title);
    }
}

TEST_F(FSImageViewerTest, SingleTapTogglesTheBarsAndDoubleTapDoesNot)
{
    auto viewer = open(pictures(3), 0);
    auto area = page(*viewer, 0)->scrollView();
    ASSERT_FALSE(nav_->isNavigationBarHidden());

    ASSERT_TRUE(ui::testing::tap(*area));
    EXPECT_FALSE(nav_->isNavigationBarHidden()) << "the tap waits for a second one";
    advance(0.25);
    EXPECT_TRUE(viewer->barsHidden());
    EXPECT_TRUE(nav_->isNavigationBarHidden());
    EXPECT_TRUE(viewer->titleView()->isViewHidden());
    advance(0.3);
    EXPECT_GE(viewer->titleView()->frame().minY(), viewer->view()->bounds().height()) << "slid below the edge";

    ASSERT_TRUE(ui::testing::tap(*area));
    advance(0.25);
    EXPECT_FALSE(nav_->isNavigationBarHidden());
    EXPECT_FALSE(viewer->titleView()->isViewHidden());

    ASSERT_TRUE(ui::testing::doubleTap(*area));
    advance(0.5);
    EXPECT_FALSE(nav_->isNavigationBarHidden()) << "a double tap zooms instead";

    // The black margin beside the picture toggles too.
    ASSERT_TRUE(ui::testing::tap(*page(*viewer, 0), ui::Point { 10, 150 }));
    advance(0.25);
    EXPECT_TRUE(nav_->isNavigationBarHidden());
}

TEST_F(FSImageViewerTest, AnotherViewersTapsAreNotOurs)
{
    auto viewer = open(pictures(2), 0);
    auto other = FSImageViewerViewController::initWithImageSource(FSBasicImageSource::initWithImages(pictures(2)), 0);
    other->view();
    other->viewWillAppear(false);
    ASSERT_TRUE(ui::testing::tap(*other->imageViews()[0]->scrollView()));
    advance(0.25);
    EXPECT_FALSE(viewer->barsHidden());
    EXPECT_TRUE(other->barsHidden());
}

TEST_F(FSImageViewerTest, HiddenBarKeepsTheBarsHiddenAfterEachLoad)
{
    auto viewer = FSImageViewerViewController::initWithImageSource(FSBasicImageSource::initWithImages(pictures(3)), 0);
    viewer->setHiddenBar(true);
    nav_ = ui::NavigationController::create(viewer);
    root_->presentViewController(nav_, false);
    runUntilIdle();
    EXPECT_TRUE(viewer->barsHidden());
    EXPECT_TRUE(nav_->isNavigationBarHidden());

    viewer->setBarsHidden(false, false);
    viewer->moveToImageAtIndex(2, false);
    EXPECT_TRUE(viewer->barsHidden()) << "the newly loaded page hid them again";
}

TEST_F(FSImageViewerTest, CaptionStripHidesForBlankCaptions)
{
    auto items = pictures(3);
    items[1] = FSBasicImage::initWithImage(picture(ui::Color::red()), "   ");
    items[2] = FSBasicImage::initWithImage(picture(ui::Color::red()));
    auto viewer = open(items, 0);
    EXPECT_FALSE(viewer->titleView()->isHidden());
    EXPECT_EQ(viewer->titleView()->frame(), (ui::Rect { 0, 667 - 40, 375, 40 }));
    viewer->moveToImageAtIndex(1, false);
    EXPECT_TRUE(viewer->titleView()->isHidden());
    viewer->moveToImageAtIndex(2, false);
    EXPECT_TRUE(viewer->titleView()->isHidden());
    viewer->moveToImageAtIndex(0, false);
    EXPECT_FALSE(viewer->titleView()->isHidden());
}

TEST_F(FSImageViewerTest, PagingResetsTheZoomOfThePageLeft)
{
    auto viewer = open(pictures(3), 0);
    auto first = page(*viewer, 0);
    ASSERT_TRUE(ui::testing::doubleTap(*first->scrollView()));
    EXPECT_DOUBLE_EQ(first->scrollView()->zoomScale(), 2.5);

    viewer->moveToImageAtIndex(1, true);
    advance(0.35);
    EXPECT_DOUBLE_EQ(first->scrollView()->zoomScale(), 1);
    EXPECT_EQ(first->scrollView()->frame().size, (ui::Size { 375, 250 }));
}

TEST_F(FSImageViewerTest, CloseViewControllerDismissesTheViewer)
{
    auto viewer = open(pictures(2), 1);
    ASSERT_EQ(root_->presentedViewController(), nav_);
    EXPECT_EQ(AppControllers::mostRecentController(), viewer);
    viewer->closeViewController();
    advance(1);
    EXPECT_EQ(root_->presentedViewController(), nullptr);

    std::weak_ptr<FSImageViewerViewController> gone = viewer;
    viewer.reset();
    nav_.reset();
    runUntilIdle();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(AppControllers::mostRecentController(), nullptr);
}

// --- Network pictures ----------------------------------------------------------------

class FSImageViewerNetworkTest : public FSImageViewerTest {
protected:
    FSImageViewerNetworkTest()
    {
        server_.server().Get("/a.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(*picture(ui::Color::blue(), { 40, 20 })->pngData(), "image/png");
        });
        server_.reply("/broken.png", "not a picture", 200, "image/png");
        server_.reply("/missing.png", "", 404, "text/plain");
        server_.start();
    }
    std::size_t requestsFor(const std::string& path)
    {
        std::size_t n = 0;
        for (auto& seen : server_.requests())
            n += seen.path == path;
        return n;
    }

    LoopbackServer server_;
};

TEST_F(FSImageViewerNetworkTest, NetworkPictureLoadsBehindASpinnerThenFadesIn)
{
    auto viewer = open({ FSBasicImage::initWithImageURL(server_.url("/a.png"), "From the network") }, 0);
    auto first = page(*viewer, 0);
    EXPECT_TRUE(first->loading());
    EXPECT_TRUE(first->activityView()->isAnimating());
    EXPECT_FALSE(first->isUserInteractionEnabled());

    ASSERT_TRUE(runUntil([&] { return !first->loading(); }));
    ASSERT_TRUE(first->imageView()->image());
    EXPECT_EQ(first->imageView()->image()->size(), (ui::Size { 40, 20 }));
    EXPECT_FALSE(first->activityView()->isAnimating());
    EXPECT_TRUE(first->isUserInteractionEnabled());
    EXPECT_FALSE(first->image()->didFail());
    EXPECT_EQ(first->scrollView()->frame(), (ui::Rect { 0, 240, 375, 187 }));
    EXPECT_EQ(requestsFor("/a.png"), 1u);
}

TEST_F(FSImageViewerNetworkTest, CachedPictureShowsAtOnceWithoutARequest)
{
    bool loaded = false;
    WebImageManager::sharedManager()->loadImage(
        server_.url("/a.png"), [&](ui::ImagePtr image, auto&&...) { loaded = image != nullptr; });
    ASSERT_TRUE(runUntil([&] { return loaded; }));
    WebImageManager::sharedManager()->clearMemory(); // only the disk copy is left

    auto viewer = open({ FSBasicImage::initWithImageURL(server_.url("/a.png")) }, 0);
    auto first = page(*viewer, 0);
    EXPECT_FALSE(first->loading());
    EXPECT_FALSE(first->activityView()->isAnimating());
    ASSERT_TRUE(first->imageView()->image());
    EXPECT_EQ(requestsFor("/a.png"), 1u);
}

TEST_F(FSImageViewerNetworkTest, BrokenOrMissingPicturesShowTheErrorPictureAndTheBars)
{
    for (const char* path : { "/broken.png", "/missing.png" }) {
        SCOPED_TRACE(path);
        auto viewer = open({ FSBasicImage::initWithImageURL(server_.url(path), "Broken") }, 0);
        auto first = page(*viewer, 0);
        ASSERT_TRUE(runUntil([&] { return !first->loading(); }));
        EXPECT_TRUE(first->image()->didFail());
        EXPECT_EQ(first->imageView()->image(), FSPlaceholderImages::errorImage());
        EXPECT_FALSE(first->isUserInteractionEnabled());
        EXPECT_FALSE(first->activityView()->isAnimating());
        EXPECT_FALSE(viewer->barsHidden());
        if (std::string(path) == "/missing.png") {
            ui::testing::useQtText();
            EXPECT_NE(ui::testing::renderPng(*window_, "photo_viewer_error"), "");
            EXPECT_TRUE(ui::testing::matchesGolden(ui::testing::outline(*window_), "photo_viewer_error"));
            // The error picture stands in the middle of the page.
            auto shot = ui::testing::snapshot(*window_);
            ASSERT_TRUE(shot);
            auto shown = first->imageView()->convertRectTo(first->imageView()->bounds(), window_.get());
            EXPECT_GT(ui::testing::inkIn(*shot, shown, shot->colorAt(2, 300)), 100);
        }

        // A failed page takes no touches: a tap does not hide the bars.
        EXPECT_FALSE(ui::testing::tap(*first->scrollView()));
        advance(0.3);
        EXPECT_FALSE(viewer->barsHidden());

        viewer->closeViewController();
        advance(1);
    }
}

TEST_F(FSImageViewerNetworkTest, FailedCurrentPageShowsBarsHiddenByATap)
{
    auto items = pictures(1);
    items.push_back(FSBasicImage::initWithImageURL(server_.url("/missing.png")));
    auto viewer = open(items, 1);
    viewer->setBarsHidden(true, false);
    ASSERT_TRUE(viewer->barsHidden());
    ASSERT_TRUE(runUntil([&] { return !page(*viewer, 1)->loading(); }));
    EXPECT_FALSE(viewer->barsHidden());
    EXPECT_FALSE(nav_->isNavigationBarHidden());
}

TEST_F(FSImageViewerNetworkTest, ClosingCancelsRunningRequests)
{
    server_.server().Get("/slow.png", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(*picture(ui::Color::blue(), { 4, 4 })->pngData(), "image/png");
    });
    auto viewer = open({ FSBasicImage::initWithImageURL(server_.url("/slow.png")) }, 0);
    EXPECT_EQ(FSImageLoader::sharedInstance()->runningRequestCount(), 1u);
    viewer->closeViewController();
    advance(1);
    viewer.reset();
    nav_.reset();
    runUntilIdle();
    EXPECT_EQ(FSImageLoader::sharedInstance()->runningRequestCount(), 0u);
    EXPECT_TRUE(runUntil([] { return WebImageManager::sharedManager()->pendingCount() == 0; }));
}

// --- Gallery -------------------------------------------------------------------------

TEST_F(FSImageViewerTest, GalleryPictureOfTheViewerWithItsBar)
{
    ui::testing::useQtText();
    std::string path = env().paths().resources() + "/NativeSkin/loading/loading_p1@2x.png";
    auto items = std::vector<std::shared_ptr<FSImage>> {
        FSBasicImage::initWithImageURL(path, "成长记录 Growth record"),
        FSBasicImage::initWithImage(picture(ui::Color::red())),
    };
    auto viewer = open(items, 0);
    // The kit's viewer on a stack of its own, its bar dressed black as the
    // media pages dress theirs (their own tests show them in the app's).
    nav_->navigationBar().setBarStyle(ui::BarStyle::Black);
    nav_->navigationBar().setBarTintColor(ui::Color::black());
    ASSERT_TRUE(page(*viewer, 0)->imageView()->image()) << path;
    window_->layoutIfNeeded();
    EXPECT_NE(ui::testing::renderPng(*window_, "photo_viewer"), "");
    EXPECT_TRUE(ui::testing::matchesGolden(ui::testing::outline(*window_), "photo_viewer"));
    // The picture fills its frame on the black page; the bar shows its title.
    auto shot = ui::testing::snapshot(*window_);
    ASSERT_TRUE(shot);
    auto shown = page(*viewer, 0)->imageView();
    auto area = shown->convertRectTo(shown->bounds(), window_.get());
    EXPECT_GT(ui::testing::inkIn(*shot, area, ui::Color::black()), int(area.width() * area.height() / 2));
    EXPECT_GT(ui::testing::inkIn(*shot, { 60, 20, 255, 44 }, ui::Color::black()), 100);
}

} // namespace
