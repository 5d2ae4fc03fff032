/*
 * Makes microphone inputs through a replaceable backend factory, with NoAudioInput as the default
 * type; its start never uses the sink and only reports a reason.
 */
#include "AudioInput.h"

#include "platform/os/BackendFactory.h"

namespace media {

std::shared_ptr<AudioInput> AudioInput::create()
{
    return os::BackendFactory<AudioInput>::make<NoAudioInput>();
}

void AudioInput::setFactory(std::function<std::shared_ptr<AudioInput>()> factory)
{
    os::BackendFactory<AudioInput>::install(std::move(factory));
}

bool NoAudioInput::start(const AudioFormat&, Sink, std::string& error)
{
    error = "no microphone";
    return false;
}

} // namespace media
