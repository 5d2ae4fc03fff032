#pragma once

#include "Camera.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace os {
class Timer;
}

namespace media {

class FrameDispatcher;

// A camera whose "sensor" is a list of pictures: those of a folder (the app's
// `--camera-frames DIR`, for runs without a display or without a camera), or
// frames a test hands it. While running it shows the folder's pictures one
// after another, every `interval` seconds on the run loop, looping; a frame
// handed in with `pushFrame` is delivered at once and becomes the current one.
// A still is the current frame encoded as JPEG and tagged with the still
// orientation. Without devices it is the camera of a machine that has none.
class FrameSourceCamera final : public Camera, public std::enable_shared_from_this<FrameSourceCamera> {
public:
    // No devices: "no camera".
    FrameSourceCamera();
    // A back and a front camera (the back one with flash and torch) that play
    // the pictures; with no pictures at all it reports no camera.
    explicit FrameSourceCamera(std::vector<ui::ImagePtr> pictures, double interval = 0.5);
    ~FrameSourceCamera() override;

    // The PNG and JPEG files of `folder` by name; a missing or empty folder
    // gives a camera with no devices.
    static std::shared_ptr<FrameSourceCamera> fromFolder(const std::string& folder, double interval = 0.5);

    CameraAuthorization authorization() const override { return authorization_; }
    void requestAccess(AuthorizationHandler handler) override;
    std::vector<CameraDevice> devices() const override { return devices_; }
    bool setPosition(CameraPosition position) override;
    CameraPosition position() const override { return position_; }
    bool start(std::string& error) override;
    void stop() override;
    bool isRunning() const override { return running_; }
    void setPreviewHandler(FrameHandler handler) override;
    void setFrameHandler(FrameHandler handler) override;
    void captureStill(StillHandler handler) override;
    bool setFlashMode(FlashMode mode) override;
    FlashMode flashMode() const override { return flashMode_; }
    bool setTorchOn(bool on) override;
    bool isTorchOn() const override { return torchOn_; }
    DeviceOrientation deviceOrientation() const override { return deviceOrientation_; }

    // What tests and the app set.
    void setDevices(std::vector<CameraDevice> devices);
    void setAuthorization(CameraAuthorization status) { authorization_ = status; }
    // The user's answer when asked (NotDetermined → this).
    void setAnswerToRequest(CameraAuthorization status) { answer_ = status; }
    void setDeviceOrientation(DeviceOrientation orientation) { deviceOrientation_ = orientation; }
    void setStillOrientation(ui::Image::Orientation orientation) { stillOrientation_ = orientation; }
    // The next still fails with `error` (a sensor or encoder failure).
    void failNextCapture(std::string error) { failures_.push_back(std::move(error)); }
    // Stills are handed over only when `releaseStills` is called (a slow sensor).
    void holdStills(bool hold) { holdStills_ = hold; }
    void releaseStills();
    // A frame from the sensor: becomes the current frame and, while running,
    // goes to the handlers.
    void pushFrame(ui::ImagePtr frame);

    ui::ImagePtr currentFrame() const { return current_; }
    int stillsTaken() const { return stillsTaken_; }
    int timesStarted() const { return timesStarted_; }

private:
    void showNext();

    std::vector<ui::ImagePtr> pictures_;
    double interval_ = 0.5;
    std::size_t next_ = 0;
    ui::ImagePtr current_;
    std::vector<CameraDevice> devices_;
    CameraPosition position_ = CameraPosition::Back;
    CameraAuthorization authorization_ = CameraAuthorization::Authorized;
    CameraAuthorization answer_ = CameraAuthorization::Authorized;
    DeviceOrientation deviceOrientation_ = DeviceOrientation::Portrait;
    ui::Image::Orientation stillOrientation_ = ui::Image::Orientation::Up;
    FlashMode flashMode_ = FlashMode::Off;
    bool torchOn_ = false;
    bool running_ = false;
    bool holdStills_ = false;
    std::deque<std::string> failures_;
    struct Delivery {
        StillHandler handler;
        std::optional<CameraStill> still;
        std::string error;
    };
    void hand(Delivery delivery);
    std::vector<Delivery> held_;
    int stillsTaken_ = 0;
    int timesStarted_ = 0;
    std::shared_ptr<FrameDispatcher> dispatcher_;
    std::shared_ptr<os::Timer> timer_;
};

} // namespace media
