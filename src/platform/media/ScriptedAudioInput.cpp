/*
 * Feeds made-up or recorded 16-bit samples to a sink, at the moment the caller asks for them. A
 * successful start stores the format and sink that both delivery methods rely on, and each of them
 * hands its whole sample buffer to deliver, which cuts it into blocks. Stopping drops the sink,
 * which also ends a delivery in progress.
 */
#include "ScriptedAudioInput.h"

#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace media {

bool ScriptedAudioInput::start(const AudioFormat& format, Sink sink, std::string& error)
{
    std::lock_guard lock(mutex_);
    // Failed starts count too, and they leave the earlier format, sink and running state
    // untouched.
    ++startCount_;
    if (!startError_.empty()) {
        error = startError_;
        return false;
    }
    format_ = format;
    sink_ = std::move(sink);
    running_ = true;
    phase_ = 0;
    return true;
}

void ScriptedAudioInput::stop()
{
    std::lock_guard lock(mutex_);
    running_ = false;
    sink_ = nullptr;
}

bool ScriptedAudioInput::isRunning() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

std::size_t ScriptedAudioInput::deliverTone(double seconds, double frequency, std::size_t blockFrames)
{
    if (!isRunning() || seconds <= 0)
        return 0;
    // For example, 0.5 seconds at 16000 Hz gives 8000 frames, each repeating one value across its
    // channels.
    const auto frames = static_cast<std::size_t>(std::llround(seconds * format_.sampleRate));
    std::vector<std::int16_t> samples(frames * format_.channels);
    const double step = 2 * std::numbers::pi * frequency / format_.sampleRate;
    for (std::size_t f = 0; f < frames; ++f) {
        const auto value = static_cast<std::int16_t>(std::lround(std::sin(phase_) * 12000));
        // The phase outlives the call, so back-to-back tones join without a jump until the next
        // start resets it.
        phase_ += step;
        for (int c = 0; c < format_.channels; ++c)
            samples[f * format_.channels + c] = value;
    }
    deliver(samples, blockFrames);
    return frames;
}

bool ScriptedAudioInput::deliverWavFile(const std::string& path)
{
    auto chunk = wav::locateData(path);
    if (!chunk || chunk->bitsPerSample != 16 || chunk->channels != format_.channels || !isRunning())
        return false;
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(chunk->offset));
    std::vector<std::int16_t> samples(chunk->size / sizeof(std::int16_t));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    // Keeps only whole samples that were really read, in case the file ends early.
    samples.resize(static_cast<std::size_t>(in.gcount()) / 2);
    deliver(samples, 1024);
    return true;
}

void ScriptedAudioInput::deliver(const std::vector<std::int16_t>& samples, std::size_t blockFrames)
{
    const std::size_t channels = static_cast<std::size_t>(format_.channels);
    const std::size_t frames = samples.size() / channels;
    blockFrames = std::max<std::size_t>(blockFrames, 1);
    for (std::size_t at = 0; at < frames; at += blockFrames) {
        Sink sink;
        {
            // The lock covers only the copy, so a sink may call stop itself without deadlock, and
            // no further block follows.
            std::lock_guard lock(mutex_);
            sink = sink_;
        }
        if (!sink)
            return;
        // The last block may be shorter: 2500 frames in blocks of 1024 arrive as 1024, 1024 and
        // 452.
        sink(samples.data() + at * channels, std::min(blockFrames, frames - at));
    }
}

} // namespace media
