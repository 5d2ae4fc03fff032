#include "CameraPreviewView.h"

#include "Camera.h"

#include "platform/os/WeakSelf.h"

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

void CameraPreviewView::attach(const std::shared_ptr<Camera>& camera)
{
    if (camera_)
        camera_->setPreviewHandler(nullptr);
    camera_ = camera;
    setImage(nullptr);
    if (camera_)
        camera_->setPreviewHandler(os::bindWeak(this, [](CameraPreviewView& view, const ui::ImagePtr& frame) {
            view.setImage(frame);
        }));
}

} // namespace media
