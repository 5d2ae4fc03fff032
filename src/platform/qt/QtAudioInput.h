#pragma once

#include "platform/media/AudioInput.h"

#include <memory>

namespace qtbackend {

// The default microphone through Qt Multimedia's audio source. Blocks reach
// the sink on the Qt main thread. Qt Multimedia lives in a module of its own
// (multimedia/MultimediaCalls.h), loaded at the first start; without it the
// desktop has no microphone.
class QtAudioInput final : public media::AudioInput {
public:
    QtAudioInput();
    ~QtAudioInput() override;

    bool start(const media::AudioFormat& format, Sink sink, std::string& error) override;
    void stop() override;
    bool isRunning() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace qtbackend
