#include "AudioInput.h"

#include "platform/os/Environment.h"

namespace media {

namespace {
struct AudioInputFactory {
    std::function<std::shared_ptr<AudioInput>()> make;
};
} // namespace

std::shared_ptr<AudioInput> AudioInput::create()
{
    auto holder = os::Environment::current().singleton<AudioInputFactory>();
    if (holder->make)
        if (auto input = holder->make())
            return input;
    return std::make_shared<NoAudioInput>();
}

void AudioInput::setFactory(std::function<std::shared_ptr<AudioInput>()> factory)
{
    os::Environment::current().singleton<AudioInputFactory>()->make = std::move(factory);
}

bool NoAudioInput::start(const AudioFormat&, Sink, std::string& error)
{
    error = "no microphone";
    return false;
}

} // namespace media
