/*
 * Shows a camera's preview frames while the view has both a camera and a window. Attaching a
 * camera and changing windows both end in listen, which sets or clears the camera's single preview
 * handler to match.
 */
#include "CameraPreviewView.h"

#include "Camera.h"

#include "platform/os/WeakSelf.h"

#include <algorithm>

namespace media {

CameraPreviewView::CameraPreviewView(const ui::Rect& frame)
    : ui::ImageView(frame)
{
    setBackgroundColor(ui::Color::black());
    setContentMode(ui::ContentMode::ScaleAspectFill);
    setClipsToBounds(true);
}

std::shared_ptr<CameraPreviewView> CameraPreviewView::create(const ui::Rect& frame)
{
    return std::make_shared<CameraPreviewView>(frame);
}

ui::Rect CameraPreviewView::shownPartOfFrame(ui::Size frameSize, ui::Size viewSize)
{
    if (frameSize.isEmpty() || viewSize.isEmpty())
        return { 0, 0, 1, 1 };
    // Aspect fill: the frame is scaled until it covers the view, so the view
    // shows the frame's full extent on one axis and a centred part on the other.
    const double scale = std::max(viewSize.width / frameSize.width, viewSize.height / frameSize.height);
    // A 400 x 300 frame in a 300 x 300 view has scale 1, so width is 0.75, height is 1 and the
    // result is { 0.125, 0, 0.75, 1 }.
    const double width = std::min(1.0, viewSize.width / (frameSize.width * scale));
    const double height = std::min(1.0, viewSize.height / (frameSize.height * scale));
    return { (1 - width) / 2, (1 - height) / 2, width, height };
}

void CameraPreviewView::attach(const std::shared_ptr<Camera>& camera)
{
    // The old camera must lose its handler before it is replaced, or its frames could still reach
    // this view.
    if (camera_)
        camera_->setPreviewHandler(nullptr);
    camera_ = camera;
    setImage(nullptr);
    listen();
}

void CameraPreviewView::didMoveToWindow()
{
    ui::ImageView::didMoveToWindow();
    listen();
}

void CameraPreviewView::listen()
{
    if (!camera_)
        return;
    if (!window()) {
        camera_->setPreviewHandler(nullptr);
        return;
    }
    // The view owns the camera, so a strong reference in the handler could keep both alive.
    camera_->setPreviewHandler(
        os::bindWeak(this, [](CameraPreviewView& view, const ui::ImagePtr& frame) { view.setImage(frame); }));
}

} // namespace media
