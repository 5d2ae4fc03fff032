#pragma once

#include "platform/media/AudioInput.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class Mp3RecorderDelegate;

namespace media {
class AudioSession;
}

// Records a voice message from the microphone as PCM into a file of its own
// in the temporary folder and, when it lasted longer than a second, encodes
// it to MP3 inside the call that stops it and hands the MP3 file to the
// delegate. Each
// recording has its own pair of files, so a message still being sent is
// never overwritten by the next recording.
class Mp3Recorder : public std::enable_shared_from_this<Mp3Recorder> {
public:
    static constexpr int kSampleRate = 11025;
    static constexpr int kChannels = 2;
    // A recording must last longer than this to be kept.
    static constexpr double kMinimumSeconds = 1.0;

    enum class State { Idle, Recording };
    // Why the last `startRecord` left the recorder idle.
    enum class StartFailure { None, NoMicrophone, NoFile };

    static std::shared_ptr<Mp3Recorder> initWithDelegate(std::weak_ptr<Mp3RecorderDelegate> delegate);
    Mp3Recorder();
    ~Mp3Recorder();
    Mp3Recorder(const Mp3Recorder&) = delete;
    Mp3Recorder& operator=(const Mp3Recorder&) = delete;

    std::shared_ptr<Mp3RecorderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<Mp3RecorderDelegate> delegate) { delegate_ = std::move(delegate); }

    void startRecord();
    // Longer than a second: the conversion starts (`beginConvert` now,
    // `endConvert:` when the MP3 is written). Else the recording is deleted
    // and `failRecord` sent.
    void stopRecord();
    // Stops and deletes the recording without telling the delegate.
    void cancelRecord();

    // The files of the latest recording ("" before the first).
    std::string cafPath() const { return cafPath_; }
    std::string mp3Path() const { return mp3Path_; }
    void deleteMp3Cache();
    void deleteCafCache();

    State state() const { return state_; }
    StartFailure startFailure() const { return startFailure_; }
    // Seconds recorded so far in the current (or last) recording.
    double currentTime() const;
    // Conversions still running.
    int pendingConversions() const { return pending_->load(); }
    const std::shared_ptr<media::AudioInput>& input() const { return input_; }

    // Encodes a 16-bit stereo PCM WAV file to MP3; the error text, or nullopt
    // when `mp3Path` was written. Safe on any thread.
    static std::optional<std::string> convertToMp3(const std::string& wavPath, const std::string& mp3Path);

private:
    struct Recording;

    // Stops the input and closes the file; false when the recording is unusable.
    bool finishRecording();
    void convert();
    void conversionEnded(
        const std::string& cafPath, const std::string& mp3Path, const std::optional<std::string>& error);
    void deleteFileWithPath(const std::string& path);

    std::weak_ptr<Mp3RecorderDelegate> delegate_;
    std::shared_ptr<media::AudioSession> session_;
    std::shared_ptr<media::AudioInput> input_;
    std::shared_ptr<Recording> recording_;
    State state_ = State::Idle;
    StartFailure startFailure_ = StartFailure::None;
    std::string cafPath_;
    std::string mp3Path_;
    std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
};
