#include "CaptureSessionManager.h"

#include "UIImage+Resize.h"

#include "kit/constant/LibStrings.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/media/CameraPreviewView.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/JpegOrientation.h"
#include "platform/ui/Screen.h"

namespace {

void alert(const std::string& message, const std::string& button)
{
    ui::AlertView::create("提示信息", message, {}, button)->show();
}

double uprightDegrees(media::DeviceOrientation orientation)
{
    switch (orientation) {
    case media::DeviceOrientation::PortraitUpsideDown:
        return 180;
    case media::DeviceOrientation::LandscapeLeft:
        return -90;
    case media::DeviceOrientation::LandscapeRight:
        return 90;
    default:
        return 0;
    }
}

} // namespace

CaptureSessionManager::CaptureSessionManager() = default;

CaptureSessionManager::~CaptureSessionManager()
{
    if (session_) {
        session_->stop();
        session_->setPreviewHandler(nullptr);
    }
    if (previewLayer_)
        previewLayer_->removeFromSuperview();
}

void CaptureSessionManager::configureWithParentLayer(ui::View& parent, ui::Rect previewRect)
{
    preview_ = std::static_pointer_cast<ui::View>(parent.shared_from_this());
    session_ = media::Camera::create();
    previewLayer_ = media::CameraPreviewView::create(previewRect);
    previewLayer_->attach(session_);
    parent.addSubview(previewLayer_);
    attachCamera(media::CameraPosition::Back);
}

void CaptureSessionManager::attachCamera(media::CameraPosition position)
{
    auto& log = os::Environment::current().log();
    for (const auto& device : session_->devices())
        log.debug("camera", device.name);
    if (session_->setPosition(position)) {
        inputAttached_ = true;
        return;
    }
    log.info(position == media::CameraPosition::Front ? "Couldn't add front facing video input"
                                                      : "Couldn't add back facing video input");
}

void CaptureSessionManager::startRunning()
{
    if (!session_ || !inputAttached_)
        return;
    std::string error;
    if (!session_->start(error))
        os::Environment::current().log().info("camera: " + error);
}

void CaptureSessionManager::switchCamera(bool front)
{
    if (!inputAttached_)
        return;
    attachCamera(front ? media::CameraPosition::Front : media::CameraPosition::Back);
}

bool CaptureSessionManager::hasCamera() const
{
    return session_ && session_->isAvailable();
}

void CaptureSessionManager::alertNoCamera()
{
    alert("您的设备没有拍照功能", LibStrings::sharedLibStrings()->lanForKey("Sure", "确定"));
}

void CaptureSessionManager::switchFlashMode(ui::Button* button)
{
    if (!hasCamera()) {
        alertNoCamera();
        return;
    }
    auto device = session_->activeDevice();
    if (!device || !device->hasFlash) {
        alert("您的设备没有闪光灯功能", "取消");
        return;
    }
    media::FlashMode next = media::FlashMode::Off;
    const char* picture = "Camera/flashing_off.png";
    switch (session_->flashMode()) {
    case media::FlashMode::Off:
        next = media::FlashMode::On;
        picture = "Camera/flashing_on.png";
        break;
    case media::FlashMode::On:
        next = media::FlashMode::Auto;
        picture = "Camera/flashing_auto.png";
        break;
    case media::FlashMode::Auto:
        break;
    }
    session_->setFlashMode(next);
    if (button)
        button->setImage(UIImageORV::imageResource(picture));
}

void CaptureSessionManager::takePicture(PictureCallback callback)
{
    auto& loop = os::Environment::current().runLoop();
    if (!session_) {
        loop.post([callback] {
            if (callback)
                callback(nullptr);
        });
        return;
    }
    const double previewHeight = previewLayer_ ? previewLayer_->frame().height() : ui::Screen::kWidth;
    const auto orientation = session_->deviceOrientation();
    session_->captureStill([callback, previewHeight, orientation, &loop](
                               std::optional<media::CameraStill> still, const std::string& error) {
        if (!still) {
            os::Environment::current().log().info("camera: no still: " + error);
            if (callback)
                callback(nullptr);
            return;
        }
        // Decoding a full still takes long: off the main loop, handed back to it.
        os::WorkQueue::global()->async([callback, still = std::move(*still), orientation, previewHeight, &loop] {
            auto picture = processStill(still, orientation, previewHeight);
            loop.post([callback, picture] {
                if (callback)
                    callback(picture);
            });
        });
    });
}

ui::ImagePtr CaptureSessionManager::processStill(
    const media::CameraStill& still, media::DeviceOrientation orientation, double previewHeight)
{
    auto decoded = ui::Image::decode(still.jpeg);
    if (!decoded)
        return nullptr;
    if (still.orientation != ui::Image::Orientation::Up)
        decoded = decoded->withOrientation(still.orientation);
    auto scaled = UIImageResize::resizedImageWithContentMode(decoded, ui::ContentMode::ScaleAspectFill,
        { double(kStillSide), double(kStillSide) }, UIImageResize::InterpolationQuality::High);
    if (!scaled)
        return nullptr;
    const double side = kStillSide;
    double x = (scaled->size().width - side) / 2;
    double y = (scaled->size().height - side) / 2 + (previewHeight - ui::Screen::kWidth);
    auto square = UIImageResize::croppedImage(scaled, { std::floor(x), std::floor(y), side, side });
    return UIImageResize::rotatedByDegrees(square, uprightDegrees(orientation));
}
