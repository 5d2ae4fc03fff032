// The module that holds Qt Multimedia: the app reaches the microphone and
// the cameras only through this table, so it does not load Qt Multimedia,
// PulseAudio and their codecs at start.
#include "platform/qt/multimedia/MultimediaCalls.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QBuffer>
#include <QCamera>
#include <QCameraDevice>
#include <QIODevice>
#include <QImage>
#include <QImageCapture>
#include <QImageWriter>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstring>
#include <map>
#include <memory>

namespace {

using qtbackend::CameraFormat;
using qtbackend::CameraHooks;

class Microphone final : public qtbackend::MultimediaMicrophone {
public:
    ~Microphone() override { stop(); }

    bool start(int sampleRate, int channels, std::function<void(const std::int16_t*, std::size_t)> sink,
        std::string& error) override
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            error = "no microphone";
            return false;
        }
        QAudioFormat qformat;
        qformat.setSampleRate(sampleRate);
        qformat.setChannelCount(channels);
        qformat.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(qformat)) {
            error = "the microphone does not record 16-bit PCM at " + std::to_string(sampleRate) + " Hz";
            return false;
        }
        source_ = std::make_unique<QAudioSource>(device, qformat);
        sink_ = std::move(sink);
        channels_ = channels;
        pending_.clear();
        io_ = source_->start();
        if (!io_) {
            error = "the microphone cannot be opened";
            source_.reset();
            return false;
        }
        connection_ = QObject::connect(io_, &QIODevice::readyRead, [this] {
            const QByteArray bytes = io_->readAll();
            pending_.insert(pending_.end(), bytes.begin(), bytes.end());
            const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels_);
            const std::size_t frames = pending_.size() / frameBytes;
            if (frames == 0 || !sink_)
                return;
            sink_(reinterpret_cast<const std::int16_t*>(pending_.data()), frames);
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(frames * frameBytes));
        });
        return true;
    }

    void stop() override
    {
        if (!source_)
            return;
        QObject::disconnect(connection_);
        source_->stop();
        source_.reset();
        io_ = nullptr;
        sink_ = nullptr;
    }

    bool isRunning() const override { return source_ != nullptr; }

private:
    std::unique_ptr<QAudioSource> source_;
    QIODevice* io_ = nullptr;
    QMetaObject::Connection connection_;
    std::function<void(const std::int16_t*, std::size_t)> sink_;
    int channels_ = 2;
    std::vector<char> pending_;
};

media::CameraPosition positionOf(const QCameraDevice& device)
{
    return device.position() == QCameraDevice::FrontFace ? media::CameraPosition::Front : media::CameraPosition::Back;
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

class Camera final : public qtbackend::MultimediaCamera {
public:
    explicit Camera(CameraHooks hooks)
        : hooks_(std::move(hooks))
    {
        session_.setImageCapture(&capture_);
        session_.setVideoSink(&sink_);
        capture_.setFileFormat(QImageCapture::JPEG);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
            // Converting costs; skip frames nobody waits for.
            if (!hooks_.wantsFrame || !hooks_.wantsFrame())
                return;
            QImage image = frame.toImage();
            if (image.isNull())
                return;
            QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            std::vector<std::uint32_t> pixels(std::size_t(argb.width()) * argb.height());
            for (int y = 0; y < argb.height(); ++y)
                std::memcpy(pixels.data() + std::size_t(y) * argb.width(), argb.constScanLine(y),
                    std::size_t(argb.width()) * 4);
            if (hooks_.frame)
                hooks_.frame(argb.width(), argb.height(), std::move(pixels));
        });
        QObject::connect(&capture_, &QImageCapture::imageCaptured, &capture_, [this](int id, const QImage& preview) {
            auto jpeg = toJpeg(preview);
            const std::string error = jpeg ? "" : "the still could not be encoded";
            finishStill(id, std::move(jpeg), error);
        });
        QObject::connect(&capture_, &QImageCapture::errorOccurred, &capture_,
            [this](int id, QImageCapture::Error, const QString& message) {
                finishStill(id, std::nullopt, message.toStdString());
            });
    }

    ~Camera() override { stop(); }

    std::vector<media::CameraDevice> devices() const override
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

    bool setPosition(media::CameraPosition position) override
    {
        auto old = position_;
        position_ = position;
        auto found = device();
        if (!found) {
            position_ = old;
            return false;
        }
        if (running_) {
            // A configuration change: the old input goes, the new one comes in.
            openCamera(*found);
            session_.setCamera(camera_.get());
            applyLights();
            camera_->start();
        }
        return true;
    }

    media::CameraPosition position() const override { return position_; }

    bool start(std::string& error) override
    {
        if (running_)
            return true;
        auto found = device();
        if (!found) {
            error = "no camera";
            return false;
        }
        openCamera(*found);
        session_.setCamera(camera_.get());
        applyLights();
        camera_->start();
        if (camera_->error() != QCamera::NoError) {
            error = camera_->errorString().toStdString();
            session_.setCamera(nullptr);
            camera_.reset();
            return false;
        }
        running_ = true;
        return true;
    }

    void stop() override
    {
        if (camera_) {
            camera_->setTorchMode(QCamera::TorchOff);
            camera_->stop();
            session_.setCamera(nullptr);
            camera_.reset();
        }
        running_ = false;
        torch_ = false;
        auto pending = std::move(pendingStills_);
        pendingStills_.clear();
        for (auto& [id, done] : pending)
            if (done)
                done(std::nullopt, "camera stopped");
    }

    bool isRunning() const override { return running_; }

    void captureStill(StillDone done) override
    {
        if (!running_ || !capture_.isReadyForCapture()) {
            done(std::nullopt, running_ ? "the camera is not ready" : "camera not running");
            return;
        }
        int id = capture_.capture();
        if (id < 0) {
            done(std::nullopt, "the still could not be taken");
            return;
        }
        pendingStills_[id] = std::move(done);
    }

    void setLights(media::FlashMode flash, bool torch) override
    {
        flash_ = flash;
        torch_ = torch;
        applyLights();
    }

private:
    // Opens the device in the format the app chooses, when it chooses one.
    void openCamera(const QCameraDevice& found)
    {
        camera_ = std::make_unique<QCamera>(found);
        if (!hooks_.chooseFormat)
            return;
        const auto offered = found.videoFormats();
        std::vector<CameraFormat> formats;
        for (const auto& format : offered)
            formats.push_back({ format.resolution().width(), format.resolution().height(), format.maxFrameRate() });
        const int chosen = hooks_.chooseFormat(formats);
        if (chosen >= 0 && chosen < int(offered.size()))
            camera_->setCameraFormat(offered[chosen]);
    }

    std::optional<QCameraDevice> device() const
    {
        const auto inputs = QMediaDevices::videoInputs();
        for (const auto& input : inputs)
            if (positionOf(input) == position_)
                return input;
        return std::nullopt;
    }

    void finishStill(int id, std::optional<std::string> jpeg, const std::string& error)
    {
        auto it = pendingStills_.find(id);
        if (it == pendingStills_.end())
            return;
        auto done = std::move(it->second);
        pendingStills_.erase(it);
        if (done)
            done(std::move(jpeg), error);
    }

    void applyLights()
    {
        if (!camera_)
            return;
        camera_->setFlashMode(flash_ == media::FlashMode::On ? QCamera::FlashOn
                : flash_ == media::FlashMode::Auto           ? QCamera::FlashAuto
                                                             : QCamera::FlashOff);
        camera_->setTorchMode(torch_ ? QCamera::TorchOn : QCamera::TorchOff);
    }

    CameraHooks hooks_;
    QMediaCaptureSession session_;
    std::unique_ptr<QCamera> camera_;
    QImageCapture capture_;
    QVideoSink sink_;
    media::CameraPosition position_ = media::CameraPosition::Back;
    media::FlashMode flash_ = media::FlashMode::Off;
    bool torch_ = false;
    bool running_ = false;
    std::map<int, StillDone> pendingStills_;
};

int videoInputCount()
{
    return int(QMediaDevices::videoInputs().size());
}

qtbackend::MultimediaMicrophone* newMicrophone()
{
    return new Microphone;
}

qtbackend::MultimediaCamera* newCamera(CameraHooks hooks)
{
    return new Camera(std::move(hooks));
}

} // namespace

extern "C" __attribute__((visibility("default"))) const void* quillmere_multimedia_calls()
{
    static const qtbackend::MultimediaCalls calls = [] {
        qtbackend::MultimediaCalls c;
        c.videoInputCount = &videoInputCount;
        c.newMicrophone = &newMicrophone;
        c.newCamera = &newCamera;
        return c;
    }();
    return &calls;
}
