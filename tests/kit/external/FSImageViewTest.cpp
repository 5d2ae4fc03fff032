/*
 * Drives the picture page of the image viewer in a test window and checks what it shows, saves and
 * announces. The fixture puts one page into the window and records the viewer's loading and
 * bar-toggle notifications, and each test then hands the page an item and looks at frames, zoom,
 * tips or saved files. Small local files are finished when setImage returns, while large files,
 * album saves and downloads end later and need the event loop to run. The last part tests the
 * error picture, the shared loader's refusal, cancelling and time-out, and turned pictures.
 */
#include "kit/external/FSImageViewer/FSImageView.h"
#include "kit/external/FSImageViewer/FSBasicImage.h"
#include "kit/external/FSImageViewer/FSBasicImageSource.h"
#include "kit/external/FSImageViewer/FSImageLoader.h"
#include "kit/external/FSImageViewer/FSImageScrollView.h"
#include "kit/external/FSImageViewer/FSPlaceholderImages.h"

#include "kit/tips/CommonHud.h"
#include "kit/tips/CommonHudView.h"
#include "kit/tips/CommonTextLayer.h"
#include "platform/os/FileUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WorkQueue.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"
#include "support/RawTcpServer.h"
#include "support/UiTesting.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>

namespace {

class FSImageViewTest : public testing_support::EnvironmentTest {
protected:
    FSImageViewTest()
    {
        // The page lives in a real window, so layout, touches and coordinate conversion work as
        // they do in the app. The frames expected below follow from its bounds of 375 by 667.
        window_->setRootViewController(std::make_shared<ui::ViewController>());
        window_->makeKeyAndVisible();
        page_ = FSImageView::initWithFrame(window_->bounds());
        window_->addSubview(page_);
        loaded_ = env().notificationCenter().addObserver(
            "FSImageViewerDidFinishLoading", nullptr, [this](const os::Notification& n) {
                // The pointer form of any_cast gives null for another type instead of throwing, so
                // a notification with a different object is passed over. Each entry in finished_
                // is the failed flag, so false means that the picture loaded.
                if (auto* info = std::any_cast<FSImageViewerLoadingInfo>(&n.object))
                    finished_.push_back(info->failed);
            });
        toggles_ = env().notificationCenter().addObserver(
            "FSImageViewerToggleBars", nullptr, [this](const os::Notification&) { ++toggleCount_; });
    }

    std::shared_ptr<FSBasicImage> show(ui::Size size)
    {
        auto item = FSBasicImage::initWithImage(ui::Image::filled(ui::Color::green(), size), "item");
        page_->setImage(item);
        // Forces the layout now, so that a test can compare frames straight after show.
        window_->layoutIfNeeded();
        return item;
    }
    // A PNG file in the documents folder, padded to `padTo` bytes (decoders ignore the tail).
    std::string pngFile(const std::string& name, std::size_t padTo = 0)
    {
        std::string bytes = *ui::Image::filled(ui::Color::red(), { 30, 60 })->pngData();
        // Padding only ever lengthens the file; a picture already larger than padTo stays as it
        // is.
        if (bytes.size() < padTo)
            bytes.resize(padTo, '\0');
        std::string path = env().paths().documents() + "/" + name;
        EXPECT_TRUE(os::file::writeAtomically(path, bytes));
        return path;
    }
    std::string shownTip()
    {
        auto hud = CommonHud::existingInstance();
        // A tip counts as shown only while its view is attached and not faded out, so the caption
        // of an earlier tip that has gone is not reported.
        if (!hud || !hud->view()->superview() || hud->hudView()->alpha() < 0.01)
            return "";
        return hud->hudView()->captionLayer()->caption();
    }

    std::shared_ptr<ui::Window> window_ = ui::Window::create();
    std::shared_ptr<FSImageView> page_;
    std::vector<bool> finished_;
    int toggleCount_ = 0;
    os::NotificationCenter::Token loaded_;
    os::NotificationCenter::Token toggles_;
};

TEST_F(FSImageViewTest, PictureIsFittedAndCentred)
{
    struct Case {
        ui::Size picture;
        ui::Rect area;
    };
    // The picture is scaled to fit, small ones enlarged too, and fractions are cut off. 300 by 200
    // grows by 1.25 to 375 by 250, with a top of (667 - 250) / 2 = 208.5, giving 208. 100 by 1000
    // shrinks by 0.667 to a width of 66.7, giving 66, and a left edge of 154.5, giving 154.
    const Case cases[] = {
        { { 300, 200 }, { 0, 208, 375, 250 } },
        { { 750, 1334 }, { 0, 0, 375, 667 } },
        { { 100, 1000 }, { 154, 0, 66, 667 } },
        { { 10, 10 }, { 0, 146, 375, 375 } },
    };
    for (const auto& c : cases) {
        show(c.picture);
        SCOPED_TRACE(ui::toString(c.picture));
        EXPECT_EQ(page_->scrollView()->frame(), c.area);
        EXPECT_EQ(page_->imageView()->frame(), (ui::Rect { { 0, 0 }, c.area.size }));
        EXPECT_EQ(page_->scrollView()->contentSize(), c.area.size);
    }
    EXPECT_EQ(finished_, (std::vector<bool> { false, false, false, false }));
    EXPECT_TRUE(page_->isUserInteractionEnabled());
    EXPECT_EQ(page_->saveButton()->frame(), (ui::Rect { 375 - 90, 667 - 66, 70, 44 }));
    EXPECT_EQ(ui::testing::text(page_->saveButton().get()), "保存");
    EXPECT_EQ(page_->imageView()->tag(), 257);
}

TEST_F(FSImageViewTest, SameItemAgainChangesNothing)
{
    auto item = show({ 300, 200 });
    page_->setImage(item);
    // Neither the item already shown nor null may start a load or clear the page. The single
    // finished entry and the unchanged image cover both calls.
    page_->setImage(nullptr);
    EXPECT_EQ(finished_.size(), 1u);
    EXPECT_EQ(page_->image(), item);
}

TEST_F(FSImageViewTest, DoubleTapZoomsInAndBackOut)
{
    show({ 300, 200 });
    auto area = page_->scrollView();
    ASSERT_TRUE(ui::testing::doubleTap(*area));
    EXPECT_DOUBLE_EQ(area->zoomScale(), 2.5);
    EXPECT_TRUE(area->isScrollEnabled());
    // The height grows to 250 * 2.5 = 625, leaving (667 - 625) / 2 = 21 above. The width would be
    // 937.5 and stops at the page's 375, with the rest reached by scrolling.
    EXPECT_EQ(area->frame(), (ui::Rect { 0, 21, 375, 625 })) << "the zoomed area grows to the page";
    // Lets enough time pass for a delayed single tap to fire. A count still at 0 then means that
    // the second tap cancelled it.
    advance(0.5);
    EXPECT_EQ(toggleCount_, 0) << "a double tap is no single tap";

    ASSERT_TRUE(ui::testing::doubleTap(*area));
    EXPECT_FALSE(area->isScrollEnabled());
    // Scrolling goes off at once, but the scale and frames are checked only after the zoom back
    // has had time to run.
    advance(0.35);
    EXPECT_DOUBLE_EQ(area->zoomScale(), 1);
    EXPECT_EQ(area->frame(), (ui::Rect { 0, 208, 375, 250 }));
    EXPECT_EQ(page_->imageView()->frame(), (ui::Rect { 0, 0, 375, 250 }));
}

TEST_F(FSImageViewTest, DoubleTapNearTheEdgeOfANarrowPictureZoomsInwards)
{
    show({ 100, 1000 }); // a 66-point wide area, 154 points of black each side
    auto area = page_->scrollView();
    // Two points from either edge of the 66-point area, where centring the tapped point without a
    // limit could push the picture off the page.
    for (double x : { 2.0, 64.0 }) {
        SCOPED_TRACE(x);
        area->zoomAtPoint({ x, 300 });
        EXPECT_DOUBLE_EQ(area->zoomScale(), 2.5);
        // The zoomed picture stays in view and the tapped point with it.
        ui::Rect onPage = area->convertRectTo(page_->imageView()->frame(), page_.get());
        // The left edge of the picture on the page plus the scaled distance to the tap. For x = 64
        // that is 160 points into a picture now 165 points wide.
        double tapped = onPage.minX() + x * 2.5;
        EXPECT_GE(tapped, 0);
        EXPECT_LE(tapped, 375);
        // The area is zoomed in, so the same call now zooms out, and the next position starts from
        // scale 1 again.
        area->zoomAtPoint({ x, 300 });
        advance(0.35);
        EXPECT_DOUBLE_EQ(area->zoomScale(), 1);
    }
}

TEST_F(FSImageViewTest, PinchZoomsAndPinchingBackRefits)
{
    show({ 300, 200 });
    auto area = page_->scrollView();
    ui::testing::pinch(*area, 2.0);
    EXPECT_GT(area->zoomScale(), 1.5);
    EXPECT_LE(area->zoomScale(), 3);
    // The scale is at most 3 here, and 3 * 0.3 = 0.9 is below 1, so the pinch has to end at the
    // lower limit whatever the first one reached.
    ui::testing::pinch(*area, 0.3);
    EXPECT_DOUBLE_EQ(area->zoomScale(), 1);
    advance(0.1);
    EXPECT_EQ(area->frame(), (ui::Rect { 0, 208, 375, 250 }));
}

TEST_F(FSImageViewTest, TurnSpringsBackUpright)
{
    show({ 300, 200 });
    // A scale of 1.0 with a quarter turn tests the rotation alone. The page turns with the fingers
    // and must have an identity transform once the spring back is over.
    ui::testing::pinch(*page_->scrollView(), 1.0, std::numbers::pi / 2);
    advance(0.35);
    EXPECT_TRUE(page_->transform().isIdentity());
}

TEST_F(FSImageViewTest, LocalFilesSmallAtOnceLargeInTheBackground)
{
    auto small = FSBasicImage::initWithImageURL(pngFile("small.png"));
    page_->setImage(small);
    // Checked without running the event loop, so the small file must have been read inside
    // setImage.
    EXPECT_FALSE(page_->loading());
    ASSERT_TRUE(page_->imageView()->image());
    EXPECT_EQ(page_->imageView()->image()->size(), (ui::Size { 30, 60 }));

    // Exactly the threshold goes to the background queue.
    auto large = FSBasicImage::initWithImageURL("file://" + pngFile("large.png", FSImageView::kBackgroundReadSize));
    page_->setImage(large);
    EXPECT_TRUE(page_->loading());
    EXPECT_TRUE(page_->activityView()->isAnimating());
    // The background answer arrives through the event loop, so the test has to run it. The padded
    // file still decodes to 30 by 60.
    ASSERT_TRUE(runUntil([&] { return !page_->loading(); }));
    EXPECT_FALSE(large->didFail());
    EXPECT_EQ(page_->imageView()->image()->size(), (ui::Size { 30, 60 }));
    EXPECT_EQ(finished_, (std::vector<bool> { false, false }));
}

TEST_F(FSImageViewTest, UnreadableLocalPicturesFail)
{
    testing_support::TempDir outside;
    // A valid picture outside the documents folder. It must fail because of where it lies, as its
    // contents would decode.
    std::string foreign = outside.path() + "/foreign.png";
    ASSERT_TRUE(os::file::writeAtomically(foreign, *ui::Image::filled(ui::Color::red(), { 4, 4 })->pngData()));
    std::string corrupt = env().paths().documents() + "/corrupt.png";
    ASSERT_TRUE(os::file::writeAtomically(corrupt, "not a picture"));
    std::string bigCorrupt = env().paths().documents() + "/big.png";
    // As large as the threshold, so this failure comes back from the background queue and not from
    // within setImage.
    ASSERT_TRUE(os::file::writeAtomically(bigCorrupt, std::string(FSImageView::kBackgroundReadSize, 'x')));

    for (const std::string& url : { env().paths().documents() + "/missing.png", corrupt, foreign,
             env().paths().documents() + "/../../" + std::filesystem::path(foreign).filename().string(), bigCorrupt,
             std::string() }) {
        SCOPED_TRACE(url);
        finished_.clear();
        auto item = FSBasicImage::initWithImageURL(url);
        page_->setImage(item);
        // Returns at once for the addresses that fail inside setImage, and waits for the large
        // one. All of them must end in the same state: error picture, no interaction, one failed
        // notification.
        ASSERT_TRUE(runUntil([&] { return !page_->loading(); }));
        EXPECT_TRUE(item->didFail());
        EXPECT_EQ(page_->imageView()->image(), FSPlaceholderImages::errorImage());
        EXPECT_FALSE(page_->isUserInteractionEnabled());
        EXPECT_EQ(finished_, (std::vector<bool> { true }));
    }
}

TEST_F(FSImageViewTest, ReusedPageWaitsForItsOwnPicture)
{
    show({ 300, 200 });
    finished_.clear();
    auto large = FSBasicImage::initWithImageURL(pngFile("large.png", FSImageView::kBackgroundReadSize + 10));
    page_->setImage(large);
    EXPECT_TRUE(page_->loading());
    EXPECT_FALSE(page_->isUserInteractionEnabled());
    EXPECT_TRUE(finished_.empty()) << "the earlier picture still shown is not this item's";
    // The earlier picture is still on screen while the new one loads. Saving now must do nothing,
    // or the wrong picture would land in the album under the new item.
    page_->saveImage();
    advance(0.1);
    EXPECT_TRUE(services::PhotoAlbum::shared()->savedFiles().empty());

    // A newer item wins over a late answer for the earlier one.
    auto newer = show({ 10, 10 });
    // The condition waits for the background read to finish and returns true on its first call.
    // Running the loop afterwards delivers the late answer for the large file, which the page must
    // drop because it now holds another item.
    ASSERT_TRUE(runUntil([&] {
        os::WorkQueue::global()->waitUntilIdle();
        return true;
    }));
    runUntilIdle();
    EXPECT_EQ(page_->image(), newer);
    EXPECT_EQ(page_->imageView()->image()->size(), (ui::Size { 10, 10 }));
}

TEST_F(FSImageViewTest, SavingTwiceTellsItIsAlreadySaved)
{
    show({ 300, 200 });
    ASSERT_TRUE(ui::testing::tap(*page_->saveButton()));
    // The save ends later, so the tip is awaited. The second tap below is checked without waiting,
    // because a picture already saved is answered at once.
    ASSERT_TRUE(runUntil([&] { return shownTip() == "成功保存到相册"; }));
    EXPECT_TRUE(page_->saveButton()->isSelected());
    auto saved = services::PhotoAlbum::shared()->savedFiles();
    ASSERT_EQ(saved.size(), 1u);
    auto back = ui::Image::contentsOfFile(saved[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (ui::Size { 300, 200 }));

    ASSERT_TRUE(ui::testing::tap(*page_->saveButton()));
    EXPECT_EQ(shownTip(), "已保存到相册");
    advance(0.1);
    EXPECT_EQ(services::PhotoAlbum::shared()->savedFiles().size(), 1u);

    // Another picture on the same page is saved afresh.
    show({ 10, 10 });
    // The selected state marks the current picture as saved, so it has to be cleared when the page
    // gets another one.
    EXPECT_FALSE(page_->saveButton()->isSelected());
    page_->saveImage();
    ASSERT_TRUE(runUntil([] { return services::PhotoAlbum::shared()->savedFiles().size() == 2; }));
}

TEST_F(FSImageViewTest, AlbumFailureIsTold)
{
    // A regular file stands where the album folder's parent should be, so the folder cannot be
    // created and the save has to fail.
    std::string blocker = root() + "/not-a-folder";
    ASSERT_TRUE(os::file::writeAtomically(blocker, "x"));
    services::PhotoAlbum::shared()->setFolder(blocker + "/Photos");
    show({ 300, 200 });
    page_->saveImage();
    ASSERT_TRUE(runUntil([&] { return shownTip() == "保存失败"; }));
    EXPECT_FALSE(page_->saveButton()->isSelected());
}

TEST_F(FSImageViewTest, ErrorPictureIsAGreyTriangleWithAWhiteMark)
{
    auto image = FSPlaceholderImages::errorImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size { 320, 480 }));
    EXPECT_EQ(image->scale(), 2);
    // Takes points and reads pixels: at scale 2 the point (120, 280) is the pixel (240, 560).
    auto at = [&](double x, double y) { return image->colorAt(int(x * 2), int(y * 2)); };
    EXPECT_EQ(at(10, 10).alpha(), 0) << "transparent around the triangle";
    EXPECT_NEAR(at(120, 280).r(), 0.333, 0.01);
    EXPECT_EQ(at(120, 280).alpha(), 1);
    EXPECT_EQ(at(168, 230), ui::Color::white()) << "the bar";
    EXPECT_EQ(at(168, 280), ui::Color::white()) << "the dot";
    EXPECT_NEAR(at(168, 270).r(), 0.333, 0.01) << "grey between bar and dot";
}

TEST_F(FSImageViewTest, LoaderRefusesAMissingAddressAndForgetsCancelledRequests)
{
    auto loader = FSImageLoader::sharedInstance();
    EXPECT_EQ(loader->timeoutInterval(), 30);
    std::optional<HttpError> error;
    // The error is asserted right after this call without running the event loop, so the callback
    // has to be called before the loader returns.
    loader->loadImageForURL("", [&](ui::ImagePtr, const std::optional<HttpError>& e) { error = e; });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 412);
    EXPECT_EQ(error->localizedDescription, "You must set a url");

    bool called = false;
    loader->loadImageForURL("http://127.0.0.1:9/none.png", [&](auto&&...) { called = true; });
    EXPECT_EQ(loader->runningRequestCount(), 1u);
    loader->cancelRequestForUrl("http://127.0.0.1:9/none.png");
    EXPECT_EQ(loader->runningRequestCount(), 0u);
    // The condition never holds, so this simply runs the loop for the given time and gives a
    // callback of the cancelled request the chance to show up.
    runUntil([] { return false; }, 0.3);
    EXPECT_FALSE(called);
}

// A server that takes the request and never answers: the loader's own
// interval ends the download, not the transport's much longer default.
TEST_F(FSImageViewTest, LoaderEndsAStalledDownloadAfterItsInterval)
{
    // The server holds the request far longer than the test waits: an answer
    // while it still holds it is the loader's own interval at work.
    std::atomic<bool> holding { false };
    testing_support::RawTcpServer server([&](testing_support::RawTcpServer::Connection& c) {
        c.readRequest();
        holding = true;
        c.pause(60);
        holding = false;
    });
    auto loader = FSImageLoader::sharedInstance();
    loader->setTimeoutInterval(0.5);
    std::optional<HttpError> error;
    bool called = false;
    loader->loadImageForURL(server.url("/stalled.png"), [&](ui::ImagePtr image, const std::optional<HttpError>& e) {
        called = true;
        EXPECT_FALSE(image);
        error = e;
    });
    ASSERT_TRUE(runUntil([&] { return called; }, 30));
    // holding is atomic because the server handler sets it while the test reads it here. Still
    // true, it shows that the server had not let go of the request when the callback came.
    EXPECT_TRUE(holding) << "ended by the loader, not by the server";
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription, "The request timed out.");
    EXPECT_EQ(loader->runningRequestCount(), 0u);
    server.stop();
}

TEST_F(FSImageViewTest, TurnedPicturesAreShownUpright)
{
    auto turned = ui::Image::filled(ui::Color::red(), { 20, 10 }, 2)->withOrientation(ui::Image::Orientation::Right);
    page_->setImage(FSBasicImage::initWithImage(turned));
    // The page shows a converted picture instead of the one it was given: orientation Up and scale
    // 1, with the pixel width that the turned picture reports.
    auto shown = page_->imageView()->image();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->orientation(), ui::Image::Orientation::Up);
    EXPECT_EQ(shown->scale(), 1);
    EXPECT_EQ(shown->pixelWidth(), turned->pixelWidth());
}

} // namespace
