/*
 * Drives a camera that plays given pictures in place of a sensor, and checks what callers can rely
 * on: availability, frame order, stills, permissions, flash and torch, the preview view and JPEG
 * orientation tags. Frames and answers arrive through the environment's loop, so a test acts, then
 * calls runUntilIdle or advance, and only then looks at what its handlers collected. Handlers
 * capture locals by reference, so those locals have to outlive the pumping.
 */
#include "platform/media/Camera.h"
#include "platform/media/CameraPreviewView.h"
#include "platform/media/FrameSourceCamera.h"
#include "platform/os/FileUtil.h"
#include "platform/ui/JpegOrientation.h"
#include "platform/ui/Window.h"

#include "support/EnvironmentTest.h"

#include <filesystem>

namespace {

using media::CameraAuthorization;
using media::CameraPosition;
using media::FrameSourceCamera;
using Orientation = ui::Image::Orientation;

// Every pixel has the same colour, so reading one pixel is enough to tell which picture a frame
// came from.
ui::ImagePtr solid(std::uint32_t argb, int w = 40, int h = 30)
{
    return ui::Image::create(w, h, 1, std::vector<std::uint32_t>(std::size_t(w) * h, argb));
}

class CameraTest : public testing_support::EnvironmentTest {
protected:
    // By default the camera has a single red picture and a frame interval of 0.5, the step the
    // tests pass to advance.
    std::shared_ptr<FrameSourceCamera> camera(std::vector<ui::ImagePtr> frames = { solid(0xFFFF0000) })
    {
        return std::make_shared<FrameSourceCamera>(std::move(frames), 0.5);
    }
};

TEST_F(CameraTest, WithoutPicturesOrABackendThereIsNoCamera)
{
    auto none = media::Camera::create();
    EXPECT_FALSE(none->isAvailable());
    std::string error;
    EXPECT_FALSE(none->start(error));
    EXPECT_EQ(error, "no camera");
    std::string stillError;
    none->captureStill([&](std::optional<media::CameraStill> still, const std::string& e) {
        EXPECT_FALSE(still);
        stillError = e;
    });
    // The failure is handed to the callback as well, so the loop is pumped before stillError is
    // compared.
    runUntilIdle();
    EXPECT_EQ(stillError, "camera not running");

    auto emptyFolder = FrameSourceCamera::fromFolder(root() + "/nothing-here");
    EXPECT_FALSE(emptyFolder->isAvailable());
}

TEST_F(CameraTest, FactoryHandsOutTheInstalledCamera)
{
    auto mine = camera();
    // The factory's copy of the pointer keeps the camera alive, and create must answer that very
    // object rather than a new one.
    media::Camera::setFactory([mine] { return mine; });
    EXPECT_EQ(media::Camera::create(), mine);
}

TEST_F(CameraTest, FolderPicturesPlayInNameOrderWhileRunning)
{
    std::string dir = root() + "/frames";
    ASSERT_TRUE(os::file::makeDirectories(dir));
    // b.png is written before a.png, so red coming first below proves the order follows the names
    // and not the time of writing.
    ASSERT_TRUE(os::file::writeAtomically(dir + "/b.png", *solid(0xFF00FF00)->pngData()));
    ASSERT_TRUE(os::file::writeAtomically(dir + "/a.png", *solid(0xFFFF0000)->pngData()));
    ASSERT_TRUE(os::file::writeAtomically(dir + "/notes.txt", "not a picture"));
    auto cam = FrameSourceCamera::fromFolder(dir, 0.5);
    ASSERT_TRUE(cam->isAvailable());
    ASSERT_EQ(cam->devices().size(), 2u);

    std::vector<ui::Color> seen;
    cam->setPreviewHandler([&](const ui::ImagePtr& frame) { seen.push_back(frame->colorAt(0, 0)); });
    runUntilIdle();
    EXPECT_TRUE(seen.empty()) << "no frames before start";
    std::string error;
    ASSERT_TRUE(cam->start(error));
    runUntilIdle();
    // The first frame comes with the start and each further 0.5 brings one more. Two pictures
    // therefore give a, b and then a again, because the folder is played in a loop.
    advance(0.5);
    advance(0.5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], ui::Color::rgb(255, 0, 0));
    EXPECT_EQ(seen[1], ui::Color::rgb(0, 255, 0));
    EXPECT_EQ(seen[2], ui::Color::rgb(255, 0, 0));

    cam->stop();
    // Time for four more frames at an interval of 0.5, so the unchanged count is due to the stop.
    advance(2);
    EXPECT_EQ(seen.size(), 3u) << "a stopped camera sends nothing";
}

TEST_F(CameraTest, PushedFramesReachPreviewAndScannerCoalesced)
{
    auto cam = camera();
    int previews = 0;
    std::vector<ui::ImagePtr> scanned;
    cam->setPreviewHandler([&](const ui::ImagePtr&) { ++previews; });
    cam->setFrameHandler([&](const ui::ImagePtr& frame) { scanned.push_back(frame); });
    std::string error;
    ASSERT_TRUE(cam->start(error));
    runUntilIdle();
    // Starting already delivers a frame of its own. Both records are emptied so that the counts
    // below cover the pushed frames alone.
    scanned.clear();
    previews = 0;

    auto a = solid(0xFF0000FF), b = solid(0xFF00FFFF);
    cam->pushFrame(a);
    cam->pushFrame(b); // replaces the waiting one
    runUntilIdle();
    // Both pushes happen before the loop runs, so they share one delivery. A handler must not
    // count on seeing each pushed frame, only the newest.
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_EQ(scanned[0], b);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(cam->currentFrame(), b);
}

TEST_F(CameraTest, StillIsTheCurrentFrameAsJpegWithItsOrientation)
{
    auto cam = camera({ solid(0xFF2040C0, 64, 48) });
    cam->setStillOrientation(Orientation::Right);
    std::string error;
    ASSERT_TRUE(cam->start(error));
    std::optional<media::CameraStill> got;
    cam->captureStill([&](std::optional<media::CameraStill> still, const std::string&) { got = std::move(still); });
    EXPECT_FALSE(got) << "stills arrive later, like a sensor's";
    runUntilIdle();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->orientation, Orientation::Right);
    auto decoded = ui::Image::decode(got->jpeg);
    // The pixels keep their width of 64 although the orientation is a quarter turn: the turn is
    // carried beside the picture and not applied to it.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 64);
    EXPECT_EQ(cam->stillsTaken(), 1);
}

TEST_F(CameraTest, CaptureFailuresAreReported)
{
    auto cam = camera();
    std::string error;
    ASSERT_TRUE(cam->start(error));
    // Applies to one capture only. Of the two requests queued below, the first takes the failure
    // and the second succeeds, and the answers come back in the order asked.
    cam->failNextCapture("sensor busy");
    std::vector<std::string> errors;
    auto collect
        = [&](std::optional<media::CameraStill> still, const std::string& e) { errors.push_back(still ? "ok" : e); };
    cam->captureStill(collect);
    cam->captureStill(collect);
    runUntilIdle();
    EXPECT_EQ(errors, (std::vector<std::string> { "sensor busy", "ok" }));
}

TEST_F(CameraTest, PermissionStatesGateStarting)
{
    // status is the permission held before asking, and answer is what the user would reply. The
    // reply counts only for NotDetermined: a Denied camera whose answer is Authorized still may
    // not start.
    struct Case {
        CameraAuthorization status;
        CameraAuthorization answer;
        bool starts;
    };
    for (auto c : { Case { CameraAuthorization::Authorized, CameraAuthorization::Denied, true },
             Case { CameraAuthorization::Denied, CameraAuthorization::Authorized, false },
             Case { CameraAuthorization::Restricted, CameraAuthorization::Authorized, false },
             Case { CameraAuthorization::NotDetermined, CameraAuthorization::Authorized, true },
             Case { CameraAuthorization::NotDetermined, CameraAuthorization::Denied, false } }) {
        auto cam = camera();
        cam->setAuthorization(c.status);
        cam->setAnswerToRequest(c.answer);
        std::optional<CameraAuthorization> answered;
        // Access is requested and answered before start is tried, since in the undecided cases the
        // answer decides whether the start is allowed.
        cam->requestAccess([&](CameraAuthorization s) { answered = s; });
        runUntilIdle();
        ASSERT_TRUE(answered);
        std::string error;
        EXPECT_EQ(cam->start(error), c.starts) << int(c.status) << " " << int(c.answer);
        // The callback's answer and the start must agree, so a caller may go by either one.
        EXPECT_EQ(*answered == CameraAuthorization::Authorized, c.starts);
    }
}

TEST_F(CameraTest, FlashAndTorchFollowTheActiveDevice)
{
    auto cam = camera();
    EXPECT_TRUE(cam->setFlashMode(media::FlashMode::Auto));
    EXPECT_TRUE(cam->setTorchOn(true));
    EXPECT_TRUE(cam->isTorchOn());
    // Switching devices turns the torch off by itself, without a call to setTorchOn(false).
    ASSERT_TRUE(cam->setPosition(CameraPosition::Front));
    EXPECT_FALSE(cam->isTorchOn()) << "the front camera has no torch";
    EXPECT_FALSE(cam->setFlashMode(media::FlashMode::On));
    // A refused mode leaves the earlier choice in place: Auto was set on the back camera and
    // survives the failed change to On.
    EXPECT_EQ(cam->flashMode(), media::FlashMode::Auto);
    EXPECT_FALSE(cam->setTorchOn(true));

    // The front camera is active at this point. A device list without it moves the position to
    // Back, and asking for Front is then refused.
    cam->setDevices({ { "only", "Back only", CameraPosition::Back, false, false } });
    EXPECT_FALSE(cam->setPosition(CameraPosition::Front));
    EXPECT_EQ(cam->position(), CameraPosition::Back);
}

// The preview shows frames while it stands in a window, as on a page.
TEST_F(CameraTest, PreviewViewShowsFramesUntilDetached)
{
    auto cam = camera();
    auto window = ui::Window::create();
    window->setHidden(false);
    auto view = media::CameraPreviewView::create({ 0, 0, 100, 100 });
    window->addSubview(view);
    view->attach(cam);
    std::string error;
    ASSERT_TRUE(cam->start(error));
    runUntilIdle();
    EXPECT_EQ(view->image(), cam->currentFrame());
    EXPECT_EQ(view->contentMode(), ui::ContentMode::ScaleAspectFill);
    // Detaching clears the picture at once or by the next idle loop, and the frame pushed
    // afterwards must not bring one back, although the camera is still running.
    view->attach(nullptr);
    cam->pushFrame(solid(0xFF000000));
    runUntilIdle();
    EXPECT_FALSE(view->image());
}

TEST_F(CameraTest, ReleasedCameraDeliversNothing)
{
    auto cam = camera();
    std::string error;
    ASSERT_TRUE(cam->start(error));
    bool called = false;
    cam->captureStill([&](std::optional<media::CameraStill>, const std::string&) { called = true; });
    // Drops the test's reference while a still is pending. The callback is then discarded, not
    // called with an error, so a caller cannot wait for an answer from a camera it has let go.
    cam.reset();
    runUntilIdle();
    EXPECT_FALSE(called);
}

TEST_F(CameraTest, JpegOrientationRoundTrips)
{
    auto jpeg = solid(0xFF808080, 8, 4)->jpegData(0.9);
    ASSERT_TRUE(jpeg);
    // A JPEG without a tag reads as Up, while data that is no JPEG gives no value at all, as
    // checked further down.
    EXPECT_EQ(media::jpegOrientation(*jpeg), Orientation::Up);
    for (auto o : { Orientation::Up, Orientation::Down, Orientation::Left, Orientation::Right, Orientation::UpMirrored,
             Orientation::LeftMirrored }) {
        auto tagged = media::jpegWithOrientation(*jpeg, o);
        EXPECT_EQ(media::jpegOrientation(tagged), o);
        // Re-tagging replaces the block rather than adding another.
        auto again = media::jpegWithOrientation(tagged, Orientation::Right);
        EXPECT_EQ(media::jpegOrientation(again), Orientation::Right);
        // An equal size shows that one block took the place of the other; a second block would
        // make the data longer.
        EXPECT_EQ(again.size(), tagged.size());
        auto decoded = media::decodeWithOrientation(tagged);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->orientation(), o);
        // Holds for Left and Right too: decoding reports the turn but leaves the 8 by 4 pixels as
        // stored.
        EXPECT_EQ(decoded->pixelWidth(), 8);
    }
    EXPECT_FALSE(media::jpegOrientation("not a jpeg"));
    // Data that is not a JPEG comes back unchanged, with no error to signal that the tag was not
    // written.
    EXPECT_EQ(media::jpegWithOrientation("png?", Orientation::Left), "png?");
    // A truncated block is read as no orientation, never past the end.
    auto tagged = media::jpegWithOrientation(*jpeg, Orientation::Left);
    EXPECT_EQ(media::jpegOrientation(tagged.substr(0, 30)), Orientation::Up);
}

} // namespace
