#pragma once

#include "platform/ui/ImageView.h"

#include <memory>

namespace media {

class Camera;

// The live picture of a camera, filling the view (aspect fill, clipped), black
// until the first frame. It takes the camera's preview handler while attached
// and in a window: out of every window, no frame is handed to it.
class CameraPreviewView : public ui::ImageView {
public:
    explicit CameraPreviewView(const ui::Rect& frame = {});
    static std::shared_ptr<CameraPreviewView> create(const ui::Rect& frame = {});
    std::string className() const override { return "CameraPreviewView"; }

    // Shows `camera`'s frames from now on (nothing: shows black again).
    void attach(const std::shared_ptr<Camera>& camera);
    const std::shared_ptr<Camera>& camera() const { return camera_; }

    // The part of a frame of `frameSize` pixels that a view of `viewSize`
    // shows (centred, the overflow cut off), as a unit rectangle of the frame:
    // what a code recogniser must search to read what the user sees.
    static ui::Rect shownPartOfFrame(ui::Size frameSize, ui::Size viewSize);
    ui::Rect shownPartOfFrame(ui::Size frameSize) const { return shownPartOfFrame(frameSize, bounds().size); }

    void didMoveToWindow() override;

private:
    void listen();

    std::shared_ptr<Camera> camera_;
};

} // namespace media
