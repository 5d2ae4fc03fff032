#pragma once

#include "AudioInput.h"

#include <mutex>
#include <string>
#include <vector>

namespace media {

// A source for tests and tools: the caller decides when samples arrive, as a
// generated tone or the samples of a WAV file, and the blocks reach the sink
// on the calling thread.
class ScriptedAudioInput final : public AudioInput {
public:
    bool start(const AudioFormat& format, Sink sink, std::string& error) override;
    void stop() override;
    bool isRunning() const override;

    // Makes the next start fail with `error` (an empty text lets it succeed).
    void setStartError(std::string error) { startError_ = std::move(error); }
    // Delivers `seconds` of a sine tone at `frequency` Hz in blocks of at most
    // `blockFrames`; returns the frames delivered (0 when not running).
    std::size_t deliverTone(double seconds, double frequency = 440.0, std::size_t blockFrames = 1024);
    // Delivers the 16-bit PCM samples of a WAV file with the input's channel
    // count; false when the file is missing or not such a WAV file.
    bool deliverWavFile(const std::string& path);
    const AudioFormat& format() const { return format_; }
    int startCount() const { return startCount_; }

private:
    void deliver(const std::vector<std::int16_t>& samples, std::size_t blockFrames);

    mutable std::mutex mutex_;
    AudioFormat format_;
    Sink sink_;
    bool running_ = false;
    int startCount_ = 0;
    double phase_ = 0;
    std::string startError_;
};

} // namespace media
