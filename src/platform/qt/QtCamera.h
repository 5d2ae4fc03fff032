#pragma once

#include "platform/media/Camera.h"
#include "platform/qt/multimedia/MultimediaCalls.h"

#include <memory>

namespace qtbackend {

// The desktop's video devices through Qt Multimedia (QCamera in a
// QMediaCaptureSession, stills from QImageCapture, frames from QVideoSink).
// The desktop asks no permission, so the camera is always authorised; a
// device's place is its reported position, a webcam without one counts as the
// back camera. Stills are upright JPEG. Qt Multimedia lives in a module of
// its own (multimedia/MultimediaCalls.h), loaded by the first camera; without
// it the desktop has no camera.
class QtCamera final : public media::Camera {
public:
    QtCamera();
    ~QtCamera() override;

    // The number of video devices the desktop offers now (0 without Qt Multimedia).
    static int videoInputCount();

    // One format a device offers.
    using Format = CameraFormat;
    // The index of the format nearest `width` x `height`: the least change in
    // size and shape, among those that reach the frame rate when any does;
    // -1 for no formats.
    static int nearestFormat(const std::vector<Format>& formats, int width, int height, int framesPerSecond);

    media::CameraAuthorization authorization() const override;
    void requestAccess(AuthorizationHandler handler) override;
    std::vector<media::CameraDevice> devices() const override;
    bool setPosition(media::CameraPosition position) override;
    media::CameraPosition position() const override;
    void setPreferredFormat(int width, int height, int framesPerSecond) override;
    bool start(std::string& error) override;
    void stop() override;
    bool isRunning() const override;
    void setPreviewHandler(FrameHandler handler) override;
    void setFrameHandler(FrameHandler handler) override;
    void captureStill(StillHandler handler) override;
    bool setFlashMode(media::FlashMode mode) override;
    media::FlashMode flashMode() const override;
    bool setTorchOn(bool on) override;
    bool isTorchOn() const override;
    media::DeviceOrientation deviceOrientation() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace qtbackend
