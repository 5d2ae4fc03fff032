#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace media {

// 16-bit signed linear PCM, channels interleaved.
struct AudioFormat {
    int sampleRate = 11025;
    int channels = 2;
};

// A source of microphone samples. `start` hands every captured block to the
// sink, which may be called on a capture thread; `stop` returns only once no
// further block will reach the sink.
class AudioInput {
public:
    // `frames` frames of `format.channels` interleaved samples each.
    using Sink = std::function<void(const std::int16_t* samples, std::size_t frames)>;

    virtual ~AudioInput() = default;
    // False, with the reason in `error`, when capture cannot begin.
    virtual bool start(const AudioFormat& format, Sink sink, std::string& error) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // A new input from the backend installed in the environment (the desktop
    // microphone in the app, a scripted source in tests, none by default).
    static std::shared_ptr<AudioInput> create();
    static void setFactory(std::function<std::shared_ptr<AudioInput>()> factory);
};

// The input of a machine without a microphone: every start fails.
class NoAudioInput final : public AudioInput {
public:
    bool start(const AudioFormat& format, Sink sink, std::string& error) override;
    void stop() override { }
    bool isRunning() const override { return false; }
};

} // namespace media
