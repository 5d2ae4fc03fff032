#include "QtAudioInput.h"

#ifdef QM_HAVE_QT_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>
#endif

#include <vector>

namespace qtbackend {

#ifdef QM_HAVE_QT_MULTIMEDIA

struct QtAudioInput::Impl {
    std::unique_ptr<QAudioSource> source;
    QIODevice* io = nullptr;
    QMetaObject::Connection connection;
    Sink sink;
    int channels = 2;
    std::vector<char> pending;
};

QtAudioInput::QtAudioInput()
    : impl_(std::make_unique<Impl>())
{
}

QtAudioInput::~QtAudioInput()
{
    stop();
}

bool QtAudioInput::start(const media::AudioFormat& format, Sink sink, std::string& error)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        error = "no microphone";
        return false;
    }
    QAudioFormat qformat;
    qformat.setSampleRate(format.sampleRate);
    qformat.setChannelCount(format.channels);
    qformat.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(qformat)) {
        error = "the microphone does not record 16-bit PCM at " + std::to_string(format.sampleRate) + " Hz";
        return false;
    }
    impl_->source = std::make_unique<QAudioSource>(device, qformat);
    impl_->sink = std::move(sink);
    impl_->channels = format.channels;
    impl_->pending.clear();
    impl_->io = impl_->source->start();
    if (!impl_->io) {
        error = "the microphone cannot be opened";
        impl_->source.reset();
        return false;
    }
    Impl* impl = impl_.get();
    impl_->connection = QObject::connect(impl_->io, &QIODevice::readyRead, [impl] {
        const QByteArray bytes = impl->io->readAll();
        impl->pending.insert(impl->pending.end(), bytes.begin(), bytes.end());
        const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(impl->channels);
        const std::size_t frames = impl->pending.size() / frameBytes;
        if (frames == 0 || !impl->sink)
            return;
        impl->sink(reinterpret_cast<const std::int16_t*>(impl->pending.data()), frames);
        impl->pending.erase(
            impl->pending.begin(), impl->pending.begin() + static_cast<std::ptrdiff_t>(frames * frameBytes));
    });
    return true;
}

void QtAudioInput::stop()
{
    if (!impl_->source)
        return;
    QObject::disconnect(impl_->connection);
    impl_->source->stop();
    impl_->source.reset();
    impl_->io = nullptr;
    impl_->sink = nullptr;
}

bool QtAudioInput::isRunning() const
{
    return impl_->source != nullptr;
}

#else

struct QtAudioInput::Impl { };

QtAudioInput::QtAudioInput() = default;
QtAudioInput::~QtAudioInput() = default;

bool QtAudioInput::start(const media::AudioFormat&, Sink, std::string& error)
{
    error = "no microphone";
    return false;
}

void QtAudioInput::stop()
{
}

bool QtAudioInput::isRunning() const
{
    return false;
}

#endif

} // namespace qtbackend
