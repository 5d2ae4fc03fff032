#include "QtCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/media/FrameDispatcher.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#ifdef QM_HAVE_QT_MULTIMEDIA
#include <QBuffer>
#include <QCamera>
#include <QCameraDevice>
#include <QImage>
#include <QImageCapture>
#include <QImageWriter>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#endif

#include <cstring>
#include <map>

namespace qtbackend {

namespace {

void answerLater(std::function<void()> task)
{
    os::Environment::current().runLoop().post(std::move(task));
}

} // namespace

#ifdef QM_HAVE_QT_MULTIMEDIA

namespace {

media::CameraPosition positionOf(const QCameraDevice& device)
{
    return device.position() == QCameraDevice::FrontFace ? media::CameraPosition::Front : media::CameraPosition::Back;
}

ui::ImagePtr toImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<std::uint32_t> pixels(std::size_t(argb.width()) * argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(
            pixels.data() + std::size_t(y) * argb.width(), argb.constScanLine(y), std::size_t(argb.width()) * 4);
    return ui::Image::create(argb.width(), argb.height(), 1, std::move(pixels));
}

std::optional<std::string> toJpeg(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(95);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return std::nullopt;
    return std::string(data.constData(), std::size_t(data.size()));
}

} // namespace

struct QtCamera::Impl {
    QMediaCaptureSession session;
    std::unique_ptr<QCamera> camera;
    QImageCapture capture;
    QVideoSink sink;
    std::shared_ptr<media::FrameDispatcher> dispatcher = std::make_shared<media::FrameDispatcher>();
    media::CameraPosition position = media::CameraPosition::Back;
    media::FlashMode flash = media::FlashMode::Off;
    bool torch = false;
    bool running = false;
    int preferredWidth = 0;
    int preferredHeight = 0;
    int preferredRate = 0;
    std::map<int, StillHandler> pendingStills;

    // Opens the device in the preferred format, when one is asked for.
    void openCamera(const QCameraDevice& device)
    {
        camera = std::make_unique<QCamera>(device);
        if (preferredWidth <= 0 || preferredHeight <= 0)
            return;
        const auto offered = device.videoFormats();
        std::vector<Format> formats;
        for (const auto& format : offered)
            formats.push_back({ format.resolution().width(), format.resolution().height(), format.maxFrameRate() });
        const int chosen = nearestFormat(formats, preferredWidth, preferredHeight, preferredRate);
        if (chosen >= 0)
            camera->setCameraFormat(offered[chosen]);
    }

    std::optional<QCameraDevice> device() const
    {
        const auto inputs = QMediaDevices::videoInputs();
        for (const auto& input : inputs)
            if (positionOf(input) == position)
                return input;
        return std::nullopt;
    }

    void finishStill(int id, std::optional<media::CameraStill> still, const std::string& error)
    {
        auto it = pendingStills.find(id);
        if (it == pendingStills.end())
            return;
        auto handler = std::move(it->second);
        pendingStills.erase(it);
        answerLater([handler = std::move(handler), still = std::move(still), error]() mutable {
            if (handler)
                handler(std::move(still), error);
        });
    }

    void applyLights()
    {
        if (!camera)
            return;
        camera->setFlashMode(flash == media::FlashMode::On ? QCamera::FlashOn
                : flash == media::FlashMode::Auto          ? QCamera::FlashAuto
                                                           : QCamera::FlashOff);
        camera->setTorchMode(torch ? QCamera::TorchOn : QCamera::TorchOff);
    }
};

QtCamera::QtCamera()
    : impl_(std::make_unique<Impl>())
{
    impl_->session.setImageCapture(&impl_->capture);
    impl_->session.setVideoSink(&impl_->sink);
    impl_->capture.setFileFormat(QImageCapture::JPEG);
    auto dispatcher = impl_->dispatcher;
    QObject::connect(
        &impl_->sink, &QVideoSink::videoFrameChanged, &impl_->sink, [dispatcher](const QVideoFrame& frame) {
            // Converting costs; skip frames while the last one still waits for the page.
            if (!dispatcher->wantsFrames() || dispatcher->isBusy())
                return;
            dispatcher->deliver(toImage(frame.toImage()));
        });
    Impl* impl = impl_.get();
    QObject::connect(
        &impl_->capture, &QImageCapture::imageCaptured, &impl_->capture, [impl](int id, const QImage& preview) {
            auto jpeg = toJpeg(preview);
            if (!jpeg)
                impl->finishStill(id, std::nullopt, "the still could not be encoded");
            else
                impl->finishStill(id, media::CameraStill { std::move(*jpeg), ui::Image::Orientation::Up }, {});
        });
    QObject::connect(&impl_->capture, &QImageCapture::errorOccurred, &impl_->capture,
        [impl](int id, QImageCapture::Error, const QString& message) {
            impl->finishStill(id, std::nullopt, message.toStdString());
        });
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
    return int(QMediaDevices::videoInputs().size());
}

std::vector<media::CameraDevice> QtCamera::devices() const
{
    std::vector<media::CameraDevice> result;
    const auto inputs = QMediaDevices::videoInputs();
    for (const auto& input : inputs) {
        QCamera probe(input);
        result.push_back({ input.id().toStdString(), input.description().toStdString(), positionOf(input),
            probe.isFlashModeSupported(QCamera::FlashOn), probe.isTorchModeSupported(QCamera::TorchOn) });
    }
    return result;
}

bool QtCamera::setPosition(media::CameraPosition position)
{
    auto old = impl_->position;
    impl_->position = position;
    auto device = impl_->device();
    if (!device) {
        impl_->position = old;
        return false;
    }
    if (impl_->running) {
        // A configuration change: the old input goes, the new one comes in.
        impl_->openCamera(*device);
        impl_->session.setCamera(impl_->camera.get());
        impl_->applyLights();
        impl_->camera->start();
    }
    return true;
}

media::CameraPosition QtCamera::position() const
{
    return impl_->position;
}

bool QtCamera::start(std::string& error)
{
    if (impl_->running)
        return true;
    auto device = impl_->device();
    if (!device) {
        error = "no camera";
        return false;
    }
    impl_->openCamera(*device);
    impl_->session.setCamera(impl_->camera.get());
    impl_->applyLights();
    impl_->camera->start();
    if (impl_->camera->error() != QCamera::NoError) {
        error = impl_->camera->errorString().toStdString();
        impl_->session.setCamera(nullptr);
        impl_->camera.reset();
        return false;
    }
    impl_->running = true;
    return true;
}

void QtCamera::stop()
{
    if (impl_->camera) {
        impl_->camera->setTorchMode(QCamera::TorchOff);
        impl_->camera->stop();
        impl_->session.setCamera(nullptr);
        impl_->camera.reset();
    }
    impl_->running = false;
    impl_->torch = false;
    for (auto& [id, handler] : impl_->pendingStills)
        answerLater([handler = std::move(handler)] {
            if (handler)
                handler(std::nullopt, "camera stopped");
        });
    impl_->pendingStills.clear();
}

bool QtCamera::isRunning() const
{
    return impl_->running;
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
    if (!impl_->running || !impl_->capture.isReadyForCapture()) {
        answerLater([handler = std::move(handler), running = impl_->running] {
            if (handler)
                handler(std::nullopt, running ? "the camera is not ready" : "camera not running");
        });
        return;
    }
    int id = impl_->capture.capture();
    if (id < 0) {
        answerLater([handler = std::move(handler)] {
            if (handler)
                handler(std::nullopt, "the still could not be taken");
        });
        return;
    }
    impl_->pendingStills[id] = std::move(handler);
}

bool QtCamera::setFlashMode(media::FlashMode mode)
{
    auto device = activeDevice();
    if (!device || !device->hasFlash)
        return false;
    impl_->flash = mode;
    impl_->applyLights();
    return true;
}

media::FlashMode QtCamera::flashMode() const
{
    return impl_->flash;
}

bool QtCamera::setTorchOn(bool on)
{
    auto device = activeDevice();
    if (!device || !device->hasTorch)
        return false;
    impl_->torch = on;
    impl_->applyLights();
    return true;
}

bool QtCamera::isTorchOn() const
{
    return impl_->torch;
}

#else

struct QtCamera::Impl { };

QtCamera::QtCamera()
    : impl_(std::make_unique<Impl>())
{
}

QtCamera::~QtCamera() = default;

void QtCamera::setPreferredFormat(int, int, int)
{
}

int QtCamera::videoInputCount()
{
    return 0;
}

std::vector<media::CameraDevice> QtCamera::devices() const
{
    return {};
}

bool QtCamera::setPosition(media::CameraPosition)
{
    return false;
}

media::CameraPosition QtCamera::position() const
{
    return media::CameraPosition::Back;
}

bool QtCamera::start(std::string& error)
{
    error = "no camera";
    return false;
}

void QtCamera::stop()
{
}

bool QtCamera::isRunning() const
{
    return false;
}

void QtCamera::setPreviewHandler(FrameHandler)
{
}

void QtCamera::setFrameHandler(FrameHandler)
{
}

void QtCamera::captureStill(StillHandler handler)
{
    answerLater([handler = std::move(handler)] {
        if (handler)
            handler(std::nullopt, "no camera");
    });
}

bool QtCamera::setFlashMode(media::FlashMode)
{
    return false;
}

media::FlashMode QtCamera::flashMode() const
{
    return media::FlashMode::Off;
}

bool QtCamera::setTorchOn(bool)
{
    return false;
}

bool QtCamera::isTorchOn() const
{
    return false;
}

#endif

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
