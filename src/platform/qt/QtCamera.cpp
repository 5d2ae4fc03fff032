#include "QtCamera.h"

#include "platform/media/FrameDispatcher.h"
#include "platform/media/MediaModule.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/qt/multimedia/MultimediaCalls.h"

#include <algorithm>
#include <cmath>

namespace qtbackend {

const MultimediaCalls* MultimediaCalls::load(std::string* error)
{
    return static_cast<const MultimediaCalls*>(media::MediaModule::calls("multimedia", sizeof(MultimediaCalls), error));
}

namespace {

void answerLater(std::function<void()> task)
{
    os::Environment::current().runLoop().post(std::move(task));
}

} // namespace

struct QtCamera::Impl {
    std::shared_ptr<media::FrameDispatcher> dispatcher = std::make_shared<media::FrameDispatcher>();
    // The module's camera; none when Qt Multimedia cannot load, which is a
    // desktop without a camera.
    std::unique_ptr<MultimediaCamera> camera;
    media::FlashMode flash = media::FlashMode::Off;
    bool torch = false;
    int preferredWidth = 0;
    int preferredHeight = 0;
    int preferredRate = 0;
};

QtCamera::QtCamera()
    : impl_(std::make_unique<Impl>())
{
    std::string error;
    const MultimediaCalls* calls = MultimediaCalls::load(&error);
    if (!calls) {
        os::Environment::current().log().info("camera: " + error);
        return;
    }
    CameraHooks hooks;
    auto dispatcher = impl_->dispatcher;
    // Skip frames while the last one still waits for the page.
    hooks.wantsFrame = [dispatcher] { return dispatcher->wantsFrames() && !dispatcher->isBusy(); };
    hooks.frame = [dispatcher](int width, int height, std::vector<std::uint32_t> pixels) {
        dispatcher->deliver(ui::Image::create(width, height, 1, std::move(pixels)));
    };
    Impl* impl = impl_.get();
    hooks.chooseFormat = [impl](const std::vector<CameraFormat>& formats) {
        if (impl->preferredWidth <= 0 || impl->preferredHeight <= 0)
            return -1;
        return nearestFormat(formats, impl->preferredWidth, impl->preferredHeight, impl->preferredRate);
    };
    impl_->camera.reset(calls->newCamera(std::move(hooks)));
}

QtCamera::~QtCamera()
{
    stop();
}

void QtCamera::setPreferredFormat(int width, int height, int framesPerSecond)
{
    impl_->preferredWidth = width;
    impl_->preferredHeight = height;
    impl_->preferredRate = framesPerSecond;
}

int QtCamera::videoInputCount()
{
    const MultimediaCalls* calls = MultimediaCalls::load();
    return calls ? calls->videoInputCount() : 0;
}

std::vector<media::CameraDevice> QtCamera::devices() const
{
    return impl_->camera ? impl_->camera->devices() : std::vector<media::CameraDevice> {};
}

bool QtCamera::setPosition(media::CameraPosition position)
{
    return impl_->camera && impl_->camera->setPosition(position);
}

media::CameraPosition QtCamera::position() const
{
    return impl_->camera ? impl_->camera->position() : media::CameraPosition::Back;
}

bool QtCamera::start(std::string& error)
{
    if (!impl_->camera) {
        error = "no camera";
        return false;
    }
    return impl_->camera->start(error);
}

void QtCamera::stop()
{
    if (impl_->camera)
        impl_->camera->stop();
    impl_->torch = false;
}

bool QtCamera::isRunning() const
{
    return impl_->camera && impl_->camera->isRunning();
}

void QtCamera::setPreviewHandler(FrameHandler handler)
{
    impl_->dispatcher->setPreviewHandler(std::move(handler));
}

void QtCamera::setFrameHandler(FrameHandler handler)
{
    impl_->dispatcher->setFrameHandler(std::move(handler));
}

void QtCamera::captureStill(StillHandler handler)
{
    // Every answer reaches the handler on a later turn of the run loop.
    auto answer = [handler = std::move(handler)](std::optional<std::string> jpeg, const std::string& error) mutable {
        answerLater([handler = std::move(handler), jpeg = std::move(jpeg), error]() mutable {
            if (!handler)
                return;
            if (jpeg)
                handler(media::CameraStill { std::move(*jpeg), ui::Image::Orientation::Up }, {});
            else
                handler(std::nullopt, error);
        });
    };
    if (!impl_->camera) {
        answer(std::nullopt, "camera not running");
        return;
    }
    impl_->camera->captureStill(std::move(answer));
}

bool QtCamera::setFlashMode(media::FlashMode mode)
{
    auto device = activeDevice();
    if (!impl_->camera || !device || !device->hasFlash)
        return false;
    impl_->flash = mode;
    impl_->camera->setLights(impl_->flash, impl_->torch);
    return true;
}

media::FlashMode QtCamera::flashMode() const
{
    return impl_->flash;
}

bool QtCamera::setTorchOn(bool on)
{
    auto device = activeDevice();
    if (!impl_->camera || !device || !device->hasTorch)
        return false;
    impl_->torch = on;
    impl_->camera->setLights(impl_->flash, impl_->torch);
    return true;
}

bool QtCamera::isTorchOn() const
{
    return impl_->torch;
}

int QtCamera::nearestFormat(const std::vector<Format>& formats, int width, int height, int framesPerSecond)
{
    const bool anyFastEnough = std::any_of(formats.begin(), formats.end(),
        [&](const Format& f) { return f.maxFramesPerSecond + 0.01 >= framesPerSecond; });
    const double wantedShape = double(width) / std::max(1, height);
    int best = -1;
    double bestCost = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const Format& f = formats[i];
        if (f.width <= 0 || f.height <= 0)
            continue;
        if (anyFastEnough && f.maxFramesPerSecond + 0.01 < framesPerSecond)
            continue;
        // Size on a log scale (twice the pixels costs as much as half),
        // shape counted the same way.
        const double size = std::abs(std::log(double(f.width) * f.height / (double(width) * height)));
        const double shape = std::abs(std::log(double(f.width) / f.height / wantedShape));
        const double cost = size + shape;
        if (best < 0 || cost < bestCost - 1e-9) {
            best = int(i);
            bestCost = cost;
        }
    }
    return best;
}

media::CameraAuthorization QtCamera::authorization() const
{
    return media::CameraAuthorization::Authorized;
}

void QtCamera::requestAccess(AuthorizationHandler handler)
{
    answerLater([handler = std::move(handler)] {
        if (handler)
            handler(media::CameraAuthorization::Authorized);
    });
}

media::DeviceOrientation QtCamera::deviceOrientation() const
{
    return media::DeviceOrientation::Portrait;
}

} // namespace qtbackend
