#include "QtAudioInput.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/qt/multimedia/MultimediaCalls.h"

namespace qtbackend {

struct QtAudioInput::Impl {
    std::unique_ptr<MultimediaMicrophone> microphone;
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
    if (!impl_->microphone) {
        std::string why;
        const MultimediaCalls* calls = MultimediaCalls::load(&why);
        if (!calls) {
            os::Environment::current().log().info("microphone: " + why);
            error = "no microphone";
            return false;
        }
        impl_->microphone.reset(calls->newMicrophone());
    }
    return impl_->microphone->start(format.sampleRate, format.channels, std::move(sink), error);
}

void QtAudioInput::stop()
{
    if (impl_->microphone)
        impl_->microphone->stop();
}

bool QtAudioInput::isRunning() const
{
    return impl_->microphone && impl_->microphone->isRunning();
}

} // namespace qtbackend
