// Qt Multimedia's camera and microphone, and Qt's network information, on
// this machine (no camera, no microphone), each from its module: each says so
// plainly and at once, and so does each whose module is missing.

#include "platform/qt/QtAudioInput.h"
#include "platform/qt/QtCamera.h"
#include "platform/qt/QtMediaBackends.h"
#include "platform/qt/QtNetworkReachability.h"
#include "platform/qt/QtToolkit.h"

#include "platform/media/Camera.h"
#include "platform/media/MediaModule.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Reachability.h"
#include "support/EnvironmentTest.h"

#include <optional>
#include <vector>

namespace {

using qtbackend::QtCamera;
using Status = os::Reachability::Status;

class QtMediaDevicesTest : public testing_support::EnvironmentTest {
protected:
    QtMediaDevicesTest() { qtbackend::ensureGuiApplication(); }
};

TEST_F(QtMediaDevicesTest, WithoutAVideoDeviceTheCameraSaysNoCamera)
{
    if (QtCamera::videoInputCount() > 0)
        GTEST_SKIP() << "this machine has a camera";
    QtCamera camera;
    EXPECT_TRUE(camera.devices().empty());
    EXPECT_FALSE(camera.isAvailable());
    EXPECT_FALSE(camera.setPosition(media::CameraPosition::Front));
    std::string error;
    EXPECT_FALSE(camera.start(error));
    EXPECT_EQ(error, "no camera");
    EXPECT_FALSE(camera.isRunning());

    std::optional<std::string> still;
    camera.captureStill(
        [&](std::optional<media::CameraStill> got, const std::string& why) { still = got ? "a still" : why; });
    ASSERT_TRUE(runUntil([&] { return still.has_value(); }, 5.0));
    EXPECT_EQ(*still, "camera not running");
    camera.stop();

    // The app's camera is then the platform's own, which reports no camera.
    qtbackend::installMediaBackends();
    auto made = media::Camera::create();
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->isAvailable());
    EXPECT_FALSE(made->start(error));
}

TEST_F(QtMediaDevicesTest, WithoutAnAudioDeviceTheMicrophoneSaysNoMicrophone)
{
    qtbackend::QtAudioInput microphone;
    std::string error;
    int blocks = 0;
    const bool started = microphone.start(
        { 44100, 1 }, [&](const std::int16_t*, std::size_t) { ++blocks; }, error);
    if (started) {
        microphone.stop();
        GTEST_SKIP() << "this machine has a microphone";
    }
    EXPECT_EQ(error, "no microphone");
    EXPECT_FALSE(microphone.isRunning());
    microphone.stop();
    EXPECT_EQ(blocks, 0);
}

TEST(QtCameraFormat, TheFormatNearestTheStreamIsChosen)
{
    using F = QtCamera::Format;
    const struct {
        const char* what;
        std::vector<F> formats;
        int chosen;
    } cases[] = {
        { "nothing offered", {}, -1 },
        { "720p among others", { { 640, 480, 30 }, { 1280, 720, 30 }, { 1920, 1080, 30 } }, 1 },
        { "the nearer size of the right shape", { { 640, 480, 30 }, { 960, 540, 30 }, { 2592, 1944, 15 } }, 1 },
        { "a 4:3 webcam: the nearest size", { { 320, 240, 30 }, { 1024, 768, 30 }, { 2048, 1536, 30 } }, 1 },
        { "fast enough beats nearer", { { 1280, 720, 10 }, { 1920, 1080, 30 } }, 1 },
        { "none fast enough: the nearest", { { 1280, 720, 10 }, { 640, 360, 15 } }, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtCamera::nearestFormat(c.formats, 1280, 720, 20), c.chosen) << c.what;
}

TEST(QtNetworkReachabilityStatus, FollowsTheLinkAndItsMedium)
{
    using L = qtbackend::QtNetworkReachability::Link;
    const struct {
        L link;
        bool cellular;
        Status status;
    } cases[] = {
        { L::Disconnected, false, Status::NotReachable },
        { L::Disconnected, true, Status::NotReachable },
        { L::Online, false, Status::ViaWiFi },
        { L::Online, true, Status::ViaWWAN },
        { L::Site, false, Status::ViaWiFi },
        { L::Local, false, Status::ViaWiFi },
        { L::Unknown, false, Status::ViaWiFi },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtbackend::QtNetworkReachability::statusFor(c.link, c.cellular), c.status) << int(c.link);
}

TEST_F(QtMediaDevicesTest, TheMachinesNetworkStateReachesTheReachability)
{
    auto source = std::make_shared<qtbackend::QtNetworkReachability>();
    int reports = 0;
    std::optional<Status> reported;
    source->start([&](Status status) {
        ++reports;
        reported = status;
    });
    ASSERT_EQ(reports, 1) << "the state now, at once";
    if (!source->hasBackend())
        EXPECT_EQ(*reported, Status::ViaWiFi) << "no backend: counted as connected";

    env().reachability().setSource(std::make_shared<qtbackend::QtNetworkReachability>());
    runUntil([] { return false; }, 0.1);
    EXPECT_EQ(env().reachability().currentReachabilityStatus(), *reported);
    env().reachability().setSource(nullptr);
}

TEST_F(QtMediaDevicesTest, WithoutTheMultimediaModuleThereIsNoCameraNorMicrophone)
{
    // A folder without the module: Qt Multimedia cannot load, and the
    // desktop is one without devices.
    media::MediaModule::setDirectoryForTesting(env().paths().temporary());
    EXPECT_EQ(QtCamera::videoInputCount(), 0);
    QtCamera camera;
    EXPECT_TRUE(camera.devices().empty());
    EXPECT_FALSE(camera.setPosition(media::CameraPosition::Front));
    std::string error;
    EXPECT_FALSE(camera.start(error));
    EXPECT_EQ(error, "no camera");
    EXPECT_FALSE(camera.isRunning());
    std::optional<std::string> still;
    camera.captureStill(
        [&](std::optional<media::CameraStill> got, const std::string& why) { still = got ? "a still" : why; });
    EXPECT_FALSE(still) << "answered on a later turn";
    ASSERT_TRUE(runUntil([&] { return still.has_value(); }, 5.0));
    EXPECT_EQ(*still, "camera not running");

    qtbackend::QtAudioInput microphone;
    error.clear();
    EXPECT_FALSE(microphone.start(
        { 44100, 1 }, [](const std::int16_t*, std::size_t) {}, error));
    EXPECT_EQ(error, "no microphone");
    EXPECT_FALSE(microphone.isRunning());
    media::MediaModule::setDirectoryForTesting("");
}

TEST_F(QtMediaDevicesTest, WithoutTheNetworkModuleTheNetworkCountsAsWiFi)
{
    // A folder without the module: Qt Network cannot load, and the state is
    // the one a machine without network information has.
    media::MediaModule::setDirectoryForTesting(env().paths().temporary());
    auto source = std::make_shared<qtbackend::QtNetworkReachability>();
    std::vector<Status> reported;
    source->start([&](Status status) { reported.push_back(status); });
    media::MediaModule::setDirectoryForTesting("");
    EXPECT_EQ(reported, std::vector<Status> { Status::ViaWiFi });
    EXPECT_FALSE(source->hasBackend());
}

} // namespace
