#pragma once

#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

// Whether the user lets the app use the camera (the phone's permission states).
enum class CameraAuthorization { NotDetermined, Restricted, Denied, Authorized };

enum class CameraPosition { Back, Front };
enum class FlashMode { Off, On, Auto };

// How the device is held while it shoots; a still is turned upright by it.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

struct CameraDevice {
    std::string id;
    std::string name;
    CameraPosition position = CameraPosition::Back;
    bool hasFlash = false;
    bool hasTorch = false;
};

// One still as the camera hands it over: the JPEG bytes as the sensor stored
// them, and how they must be turned to stand upright (the EXIF orientation).
struct CameraStill {
    std::string jpeg;
    ui::Image::Orientation orientation = ui::Image::Orientation::Up;
};

// The device camera. Use one from the main thread:
//
//   auto camera = media::Camera::create();
//   if (!camera->isAvailable()) ...            // "no camera": a state, not an error
//   if (camera->authorization() != media::CameraAuthorization::Authorized) ...
//   camera->setPreviewHandler([](ui::ImagePtr frame) { ... });   // or a CameraPreviewView
//   camera->start(error);
//   camera->captureStill([](std::optional<media::CameraStill> still, std::string error) { ... });
//
// Every handler runs on the main run loop. Frames are coalesced: while one
// frame waits for the loop, newer ones replace it, so a slow handler never
// queues frames up. A camera that is released stops first; no handler runs
// after that.
class Camera {
public:
    using FrameHandler = std::function<void(const ui::ImagePtr& frame)>;
    // `still` is empty on failure, with the reason in `error`.
    using StillHandler = std::function<void(std::optional<CameraStill> still, const std::string& error)>;
    using AuthorizationHandler = std::function<void(CameraAuthorization status)>;

    virtual ~Camera() = default;

    // Permission. `requestAccess` answers at once unless the state is
    // NotDetermined, in which case the user is asked first.
    virtual CameraAuthorization authorization() const = 0;
    virtual void requestAccess(AuthorizationHandler handler) = 0;

    // The cameras of the device; none means the device has no camera.
    virtual std::vector<CameraDevice> devices() const = 0;
    bool isAvailable() const { return !devices().empty(); }
    // Chooses the camera at `position` (the back one to begin with); false,
    // with the choice unchanged, when the device has none there. A running
    // camera keeps running on the new device.
    virtual bool setPosition(CameraPosition position) = 0;
    virtual CameraPosition position() const = 0;
    // The device in use, if any.
    std::optional<CameraDevice> activeDevice() const;

    // The format to open the device in: the one nearest this size (and at
    // least this frame rate, where the device offers it). Takes effect at the
    // next start; cameras without a choice of formats ignore it.
    virtual void setPreferredFormat(int width, int height, int framesPerSecond) { }

    // False, with the reason, when there is no camera, no permission or the
    // device cannot be opened.
    virtual bool start(std::string& error) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // Preview frames (upright, as the screen would show them) while running.
    virtual void setPreviewHandler(FrameHandler handler) = 0;
    // Frames for code recognition: the same frames, delivered to a second
    // handler so a scanner and a preview can listen at once.
    virtual void setFrameHandler(FrameHandler handler) = 0;

    // One still, delivered once. Fails when the camera is not running.
    virtual void captureStill(StillHandler handler) = 0;

    // Flash for stills and the torch (steady light). Setting either fails,
    // with the mode unchanged, on a device without one.
    virtual bool setFlashMode(FlashMode mode) = 0;
    virtual FlashMode flashMode() const = 0;
    virtual bool setTorchOn(bool on) = 0;
    virtual bool isTorchOn() const = 0;

    virtual DeviceOrientation deviceOrientation() const = 0;

    // A new camera from the backend installed in the environment: the desktop
    // camera in the app, a frame-source camera in tests and on machines
    // without one (by default one with no pictures, which reports no camera).
    static std::shared_ptr<Camera> create();
    static void setFactory(std::function<std::shared_ptr<Camera>()> factory);
};

} // namespace media
