/*
 * Checks how camera stills become upright square pictures, how the flash and the choice of camera
 * are switched, and how the continuous capture view runs its shutter. Stills are first processed
 * directly through the static processStill, which needs no camera. The other tests install a
 * camera, or none, before they configure a manager or create a view. A shot is finished only when
 * settle runs, which lets a test look at the state between the tap and the picture.
 */
#include "shared/pages/media/CaptureSessionManager.h"
#include "shared/pages/media/ContinuousCaptureView.h"

#include "MediaTestSupport.h"

#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "support/PageTest.h"

namespace {

using media_testing::photo;
using media_testing::shownAlerts;

// A portrait still whose rows show where they came from: red above row 816
// of 3264 (a quarter), blue below.
ui::ImagePtr portraitStill()
{
    return photo(2448, 3264);
}

class CaptureShots : public ContinuousCaptureDelegate {
public:
    // A null picture would be logged too, so an empty log proves that the delegate was not called
    // at all.
    void didTakePicture(ui::ImagePtr picture) override { pictures.push_back(picture); }
    std::vector<ui::ImagePtr> pictures;
};

class CaptureSessionManagerTest : public testing_support::PageTest {
protected:
    // Shots are saved under the test's own root, so the counts of saved files start from nothing.
    CaptureSessionManagerTest() { services::PhotoAlbum::shared()->setFolder(root() + "/album"); }
};

TEST_F(CaptureSessionManagerTest, StillBecomesTheCentreSquareOf1024)
{
    // JPEG is lossy, so the colours further down are compared with thresholds instead of exact
    // values.
    auto jpeg = portraitStill()->jpegData(0.9);
    ASSERT_TRUE(jpeg);
    auto picture = CaptureSessionManager::processStill(
        { *jpeg, ui::Image::Orientation::Up }, media::DeviceOrientation::Portrait, ui::Screen::kWidth);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 1024);
    EXPECT_EQ(picture->pixelHeight(), 1024);
    EXPECT_EQ(picture->scale(), 1);
    // Scaled to 1024 x 1366, the red band ends at row 341.5; cut from row 171,
    // it ends near row 170 of the square.
    EXPECT_GT(picture->colorAt(10, 160).r(), 0.8);
    // Rows 160 and 180 lie about ten rows either side of the edge, which leaves room for blur from
    // scaling and compression.
    EXPECT_LT(picture->colorAt(10, 180).r(), 0.3);
}

TEST_F(CaptureSessionManagerTest, StillIsTurnedUprightForTheDevice)
{
    // The source is already square, so nothing is cut off and a corner stays a corner when it is
    // scaled to 1024.
    auto jpeg = *photo(400, 400)->jpegData(0.9);
    struct Case {
        media::DeviceOrientation orientation;
        int redX, redY; // where the marked corner lands
    };
    // The last pixel of a 1024 side is 1023, so 1013 mirrors 10. Upside down is a half turn and
    // takes (10, 10) to (1013, 1013). A quarter turn clockwise takes it to (1013, 10), one the
    // other way to (10, 1013). Face up says nothing about turning and is handled like portrait.
    for (auto c : { Case { media::DeviceOrientation::Portrait, 10, 10 },
             Case { media::DeviceOrientation::PortraitUpsideDown, 1013, 1013 },
             Case { media::DeviceOrientation::LandscapeRight, 1013, 10 },
             Case { media::DeviceOrientation::LandscapeLeft, 10, 1013 },
             Case { media::DeviceOrientation::FaceUp, 10, 10 } }) {
        auto picture = CaptureSessionManager::processStill(
            { jpeg, ui::Image::Orientation::Up }, c.orientation, ui::Screen::kWidth);
        ASSERT_TRUE(picture);
        EXPECT_GT(picture->colorAt(c.redX, c.redY).r(), 0.8) << int(c.orientation);
    }
    // Bytes that do not decode give a null picture.
    EXPECT_FALSE(CaptureSessionManager::processStill(
        { "not a jpeg", ui::Image::Orientation::Up }, media::DeviceOrientation::Portrait, ui::Screen::kWidth));
}

TEST_F(CaptureSessionManagerTest, FlashStepsOffOnAutoOff)
{
    media_testing::installCamera(photo(64, 64));
    auto host = ui::View::create({ 0, 0, 375, 667 });
    CaptureSessionManager manager;
    manager.configureWithParentLayer(*host, { 0, 0, 375, 375 });
    auto button = ui::Button::create();
    std::vector<media::FlashMode> modes;
    // Three taps make one full round, which also leaves the mode at Off for the front camera check
    // below.
    for (int i = 0; i < 3; ++i) {
        manager.switchFlashMode(button.get());
        modes.push_back(manager.session()->flashMode());
    }
    EXPECT_EQ(
        modes, (std::vector<media::FlashMode> { media::FlashMode::On, media::FlashMode::Auto, media::FlashMode::Off }));
    EXPECT_TRUE(button->image(0));
    EXPECT_TRUE(shownAlerts().empty());

    // The front camera has no flash: each tap tells so and the mode stays.
    manager.switchCamera(true);
    manager.switchFlashMode(button.get());
    EXPECT_EQ(shownAlerts(), (std::vector<std::string> { "提示信息|您的设备没有闪光灯功能" }));
    EXPECT_EQ(manager.session()->flashMode(), media::FlashMode::Off);
}

TEST_F(CaptureSessionManagerTest, NoCameraIsToldAndGivesNoStill)
{
    media_testing::installNoCamera();
    auto host = ui::View::create({ 0, 0, 375, 667 });
    CaptureSessionManager manager;
    manager.configureWithParentLayer(*host, { 0, 0, 375, 375 });
    EXPECT_FALSE(manager.hasInput());
    // The button is null here, so the answer for a missing camera must not depend on having one.
    manager.switchFlashMode(nullptr);
    EXPECT_EQ(shownAlerts(), (std::vector<std::string> { "提示信息|您的设备没有拍照功能" }));
    bool called = false;
    // Starts as a real picture, so that the null checked below must have come from the callback.
    ui::ImagePtr got = photo(1, 1);
    manager.takePicture([&](ui::ImagePtr picture) {
        called = true;
        got = picture;
    });
    settle();
    EXPECT_TRUE(called);
    EXPECT_FALSE(got);
}

TEST_F(CaptureSessionManagerTest, ContinuousViewHandsOverEachShotOnceAndSavesIt)
{
    auto camera = media_testing::installCamera(photo(800, 800));
    auto shots = std::make_shared<CaptureShots>();
    auto view = ContinuousCaptureView::create({ 0, 0, 375, 500 });
    view->setDelegate(shots);
    window()->addSubview(view);
    EXPECT_EQ(view->previewRect(), (ui::Rect { 0, 36, 375, 375 }));
    EXPECT_TRUE(camera->isRunning());

    ASSERT_TRUE(ui::testing::tap(*view->shutterButton()));
    // The tap sets this flag before it returns, while the picture arrives only with settle. The
    // second tap falls into that gap and must be turned away, or two shots would run at once.
    EXPECT_TRUE(view->isTakingPicture());
    EXPECT_FALSE(ui::testing::tap(*view->shutterButton())) << "the shutter is off until the shot is handled";
    settle();
    ASSERT_EQ(shots->pictures.size(), 1u);
    EXPECT_EQ(shots->pictures[0]->pixelWidth(), 1024);
    EXPECT_EQ(camera->stillsTaken(), 1);
    // The save to the album finishes separately from handing over the picture, so it gets a wait
    // of its own.
    EXPECT_TRUE(waitFor([] { return services::PhotoAlbum::shared()->savedFiles().size() == 1; }, 1));
    // The shutter is tried again only after a short advance of the clock.
    advance(0.1);
    EXPECT_TRUE(ui::testing::tap(*view->shutterButton()));
    settle();
    EXPECT_EQ(shots->pictures.size(), 2u);
}

TEST_F(CaptureSessionManagerTest, ContinuousViewWithoutCameraDoesNothingAtTheShutter)
{
    media_testing::installNoCamera();
    auto shots = std::make_shared<CaptureShots>();
    auto view = ContinuousCaptureView::create({ 0, 0, 375, 500 });
    view->setDelegate(shots);
    window()->addSubview(view);
    // The tap itself lands, unlike one on a shutter that is switched off. The view just does
    // nothing with it, and shows no alert where the flash switch does.
    ASSERT_TRUE(ui::testing::tap(*view->shutterButton()));
    EXPECT_TRUE(shownAlerts().empty());
    EXPECT_FALSE(view->isTakingPicture());
    settle();
    EXPECT_TRUE(shots->pictures.empty());
    EXPECT_TRUE(services::PhotoAlbum::shared()->savedFiles().empty());
}

TEST_F(CaptureSessionManagerTest, FailedShotGivesTheShutterBack)
{
    auto camera = media_testing::installCamera(photo(800, 800));
    auto shots = std::make_shared<CaptureShots>();
    auto view = ContinuousCaptureView::create({ 0, 0, 375, 500 });
    view->setDelegate(shots);
    window()->addSubview(view);
    // Only the next capture fails. The second tap therefore succeeds, and the log ends with
    // exactly one picture.
    camera->failNextCapture("sensor error");
    ASSERT_TRUE(ui::testing::tap(*view->shutterButton()));
    settle();
    advance(0.1);
    EXPECT_TRUE(shots->pictures.empty());
    // If the flag stayed set after a failure, the shutter could not be used again.
    EXPECT_FALSE(view->isTakingPicture());
    EXPECT_TRUE(ui::testing::tap(*view->shutterButton()));
    settle();
    EXPECT_EQ(shots->pictures.size(), 1u);
}

TEST_F(CaptureSessionManagerTest, ReleasingTheViewStopsTheCamera)
{
    auto camera = media_testing::installCamera(photo(64, 64));
    auto view = ContinuousCaptureView::create({ 0, 0, 375, 500 });
    EXPECT_TRUE(camera->isRunning());
    // The view was not added to the window as in the tests above, so this drops the test's only
    // reference to it. Stopping the camera has to be part of the view's destruction.
    view.reset();
    EXPECT_FALSE(camera->isRunning());
}

} // namespace
