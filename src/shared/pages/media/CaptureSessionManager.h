#pragma once

#include "platform/media/Camera.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>

namespace media {
class CameraPreviewView;
}
namespace ui {
class Button;
class View;
} // namespace ui

// Drives one camera for a page: its live picture in a rectangle of a view,
// the back or front camera, the flash, and stills turned into upright
// 1024 x 1024 squares. The view owns the manager; releasing the manager
// stops the camera.
class CaptureSessionManager {
public:
    using PictureCallback = std::function<void(ui::ImagePtr picture)>;
    static constexpr int kStillSide = 1024;

    CaptureSessionManager();
    ~CaptureSessionManager();
    CaptureSessionManager(const CaptureSessionManager&) = delete;
    CaptureSessionManager& operator=(const CaptureSessionManager&) = delete;

    // The preview in `parent` at `previewRect`, the back camera. The caller
    // starts it with `startRunning`.
    void configureWithParentLayer(ui::View& parent, ui::Rect previewRect);
    void startRunning();
    const std::shared_ptr<media::Camera>& session() const { return session_; }
    const std::shared_ptr<media::CameraPreviewView>& previewLayer() const { return previewLayer_; }
    bool hasInput() const { return inputAttached_; }

    // Only while a camera is attached.
    void switchCamera(bool front);
    // Steps the flash off, on, auto, off and shows it on the button.
    void switchFlashMode(ui::Button* button);
    // Whether the device offers a camera at all.
    bool hasCamera() const;
    // Tells the user the device cannot take photos ("您的设备没有拍照功能").
    static void alertNoCamera();
    // One still, processed on a worker; the callback runs on the main loop,
    // with nothing when the camera delivered no still.
    void takePicture(PictureCallback callback);

    // The processing of a still: decode, fill 1024 x 1024, cut the centre
    // square (shifted by how much higher the preview is than wide), turn
    // upright for the device. Runs on any thread.
    static ui::ImagePtr processStill(
        const media::CameraStill& still, media::DeviceOrientation orientation, double previewHeight);

private:
    void attachCamera(media::CameraPosition position);

    std::shared_ptr<media::Camera> session_;
    std::shared_ptr<media::CameraPreviewView> previewLayer_;
    std::weak_ptr<ui::View> preview_;
    bool inputAttached_ = false;
};
