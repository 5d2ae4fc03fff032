/*
 * Captures microphone samples into a temporary WAV file and encodes that file to MP3 with LAME.
 * Starting writes a placeholder header and hands the input a callback that appends samples to a
 * shared Recording, whose mutex keeps capture and closing apart. Stopping closes the file with its
 * real header, then converts it, deletes the WAV and tells the delegate how it ended. Cancelling
 * takes the same closing step but skips conversion and delegate. The members named for caf hold
 * the path of the WAV file.
 */
#include "Mp3Recorder.h"

#include "Mp3RecorderDelegate.h"
#include "platform/media/AudioSession.h"
#include "platform/media/LameCalls.h"
#include "platform/media/Wav.h"
#include "platform/os/Device.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

// The PCM file being written; the sink may run on a capture thread.
struct Mp3Recorder::Recording {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::uint64_t frames = 0;
    bool writeFailed = false;

    // Samples that arrive after `close` find no file and are dropped. After one failed write the
    // rest is refused too, and `close` then reports the recording as unusable.
    void append(const std::int16_t* samples, std::size_t frames)
    {
        std::lock_guard lock(mutex);
        if (!file || writeFailed)
            return;
        // One item is a whole frame, 2 bytes for each of 2 channels, so the result can be compared
        // with the frame count.
        if (std::fwrite(samples, sizeof(std::int16_t) * kChannels, frames, file) != frames)
            writeFailed = true;
        else
            this->frames += frames;
    }

    // Writes the final header and closes the file; false when the file is unusable.
    bool close()
    {
        std::lock_guard lock(mutex);
        if (!file)
            return false;
        // Four bytes a frame: one second, 11,025 frames, makes 44,100 bytes. The cap keeps the
        // count within the 32 bits it is cast to.
        const auto bytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames * kChannels * 2, 0xFFFFFFF0u));
        const std::string head = media::wav::header(kSampleRate, kChannels, bytes);
        // Overwrites the placeholder from `startRecord`. Both headers must have the same length,
        // because the samples begin right behind it.
        bool ok = !writeFailed && std::fseek(file, 0, SEEK_SET) == 0
            && std::fwrite(head.data(), 1, head.size(), file) == head.size();
        // The close stands first in the expression so that it happens even when an earlier step
        // failed.
        ok = std::fclose(file) == 0 && ok;
        file = nullptr;
        return ok;
    }

    double seconds()
    {
        std::lock_guard lock(mutex);
        return static_cast<double>(frames) / kSampleRate;
    }
};

std::shared_ptr<Mp3Recorder> Mp3Recorder::initWithDelegate(std::weak_ptr<Mp3RecorderDelegate> delegate)
{
    auto recorder = std::make_shared<Mp3Recorder>();
    recorder->delegate_ = std::move(delegate);
    return recorder;
}

Mp3Recorder::Mp3Recorder() = default;

// A recorder dropped while recording stops the input, closes the file and deletes it, without a
// word to the delegate.
Mp3Recorder::~Mp3Recorder()
{
    if (state_ == State::Recording) {
        if (input_)
            input_->stop();
        recording_->close();
        std::error_code ec;
        std::filesystem::remove(cafPath_, ec);
    }
}

void Mp3Recorder::startRecord()
{
    // Must come before the paths change below, since cancelling deletes the file that `cafPath_`
    // names.
    if (state_ == State::Recording)
        cancelRecord();
    startFailure_ = StartFailure::None;
    auto& env = os::Environment::current();
    session_ = media::AudioSession::sharedInstance();
    session_->setCategory(media::AudioSession::Category::PlayAndRecord);
    session_->setActive(true);

    const std::string base = env.paths().temporary() + "/voice-" + os::Device::makeUUID();
    cafPath_ = base + ".wav";
    mp3Path_ = base + ".mp3";
    // Kept local until the input runs, so a failed start leaves `recording_` as it was and the
    // state idle.
    auto recording = std::make_shared<Recording>();
    recording->file = std::fopen(cafPath_.c_str(), "wb");
    const std::string placeholder = media::wav::header(kSampleRate, kChannels, 0);
    // When the file could not be opened the write is not tried, and `close` accepts the null file.
    if (!recording->file
        || std::fwrite(placeholder.data(), 1, placeholder.size(), recording->file) != placeholder.size()) {
        env.log().error("Mp3Recorder: cannot create " + cafPath_);
        recording->close();
        deleteFileWithPath(cafPath_);
        startFailure_ = StartFailure::NoFile;
        return;
    }

    input_ = media::AudioInput::create();
    std::string error;
    const bool started = input_->start(
        media::AudioFormat { kSampleRate, kChannels },
        [recording](const std::int16_t* samples, std::size_t frames) { recording->append(samples, frames); }, error);
    if (!started) {
        env.log().error("Mp3Recorder: " + error);
        recording->close();
        deleteFileWithPath(cafPath_);
        startFailure_ = StartFailure::NoMicrophone;
        return;
    }
    recording_ = std::move(recording);
    state_ = State::Recording;
}

double Mp3Recorder::currentTime() const
{
    return recording_ ? recording_->seconds() : 0.0;
}

// Called while idle, for instance after a failed start, this goes straight to `failRecord`.
void Mp3Recorder::stopRecord()
{
    if (state_ == State::Recording) {
        const double time = currentTime();
        // The limit is strict: 11,025 frames are exactly 1.0 second and are discarded, 11,026 are
        // kept.
        if (finishRecording() && time > kMinimumSeconds) {
            convert();
            return;
        }
        deleteFileWithPath(cafPath_);
    }
    if (auto d = delegate())
        d->failRecord();
}

void Mp3Recorder::cancelRecord()
{
    if (state_ != State::Recording)
        return;
    // The result does not matter here, as the file is deleted either way.
    finishRecording();
    deleteFileWithPath(cafPath_);
}

// Valid only in the Recording state, when both `input_` and `recording_` are set. The input stops
// before the file closes, because later samples would be lost and the header could not count them.
bool Mp3Recorder::finishRecording()
{
    input_->stop();
    state_ = State::Idle;
    return recording_->close();
}

void Mp3Recorder::convert()
{
    auto& env = os::Environment::current();
    env.log().info("MP3转换开始");
    if (auto d = delegate())
        d->beginConvert();
    // The conversion runs here, inside the call that stops the recording.
    ++*pending_;
    conversionEnded(cafPath_, mp3Path_, convertToMp3(cafPath_, mp3Path_));
}

// The WAV file goes on success and failure alike; a failure also removes whatever was written of
// the MP3. The delegate hears last, when the files and the audio session are settled.
void Mp3Recorder::conversionEnded(
    const std::string& caf, const std::string& mp3, const std::optional<std::string>& error)
{
    --*pending_;
    if (session_)
        session_->setCategory(media::AudioSession::Category::SoloAmbient);
    deleteFileWithPath(caf);
    auto& log = os::Environment::current().log();
    if (error) {
        log.error("Mp3Recorder: " + *error);
        deleteFileWithPath(mp3);
        if (auto d = delegate())
            d->failRecord();
        return;
    }
    log.info("MP3转换结束");
    if (auto d = delegate())
        d->endConvert(mp3);
}

void Mp3Recorder::deleteMp3Cache()
{
    deleteFileWithPath(mp3Path_);
}

void Mp3Recorder::deleteCafCache()
{
    deleteFileWithPath(cafPath_);
}

void Mp3Recorder::deleteFileWithPath(const std::string& path)
{
    std::error_code ec;
    // An empty path, as before the first recording, is skipped, and a file already gone is neither
    // an error nor logged.
    if (!path.empty() && std::filesystem::remove(path, ec))
        os::Environment::current().log().info("删除以前的mp3文件");
}

// Works only from its two paths and no recorder state. Errors found after both files are open skip
// the loop but still pass through the closing steps at the end.
std::optional<std::string> Mp3Recorder::convertToMp3(const std::string& wavPath, const std::string& mp3Path)
{
    const auto chunk = media::wav::locateData(wavPath);
    if (!chunk || chunk->bitsPerSample != 16 || chunk->channels != kChannels)
        return "the recording cannot be read: " + wavPath;
    std::string loadError;
    const media::LameCalls* lib = media::LameCalls::load(&loadError);
    if (!lib)
        return "the MP3 encoder cannot be loaded: " + loadError;
    std::FILE* in = std::fopen(wavPath.c_str(), "rb");
    if (!in)
        return "the recording cannot be opened: " + wavPath;
    std::FILE* out = std::fopen(mp3Path.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return "the MP3 file cannot be created: " + mp3Path;
    }
    std::optional<std::string> error;
    lame_t lame = lib->lame_init();
    if (!lame)
        error = "the MP3 encoder cannot be created";
    else {
        lib->lame_set_in_samplerate(lame, chunk->sampleRate);
        lib->lame_set_num_channels(lame, kChannels);
        lib->lame_set_VBR(lame, vbr_default);
        // Applies the settings above, so it has to follow them and precede the first encode call.
        if (lib->lame_init_params(lame) < 0)
            error = "the MP3 encoder rejected its settings";
    }

    constexpr std::size_t kFramesPerRead = 8192;
    // LAME's documented worst case for one call: 1.25 bytes a sample plus 7,200.
    std::vector<unsigned char> mp3(kFramesPerRead * 5 / 4 + 7200);
    std::vector<short> pcm(kFramesPerRead * kChannels);
    // Counted in frames of 4 bytes, so 44,100 bytes are 11,025 frames; an incomplete last frame is
    // left out.
    std::uint64_t remaining = chunk->size / (kChannels * 2);
    if (!error && std::fseek(in, static_cast<long>(chunk->offset), SEEK_SET) != 0)
        error = "the recording cannot be read: " + wavPath;
    // A read of no frames flushes the encoder and ends the loop. For 11,025 frames the turns read
    // 8,192, then 2,833, then none. A file shorter than its header says ends the same way.
    while (!error) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kFramesPerRead, remaining));
        const std::size_t frames = want ? std::fread(pcm.data(), kChannels * 2, want, in) : 0;
        remaining -= frames;
        const int written = frames ? lib->lame_encode_buffer_interleaved(
                                lame, pcm.data(), static_cast<int>(frames), mp3.data(), static_cast<int>(mp3.size()))
                                   : lib->lame_encode_flush(lame, mp3.data(), static_cast<int>(mp3.size()));
        if (written < 0) {
            error = "the MP3 encoder failed (" + std::to_string(written) + ")";
            break;
        }
        // Zero bytes is normal, as the encoder holds samples back until it can fill a frame.
        if (written > 0
            && std::fwrite(mp3.data(), 1, static_cast<std::size_t>(written), out)
                != static_cast<std::size_t>(written)) {
            error = "the MP3 file cannot be written: " + mp3Path;
            break;
        }
        if (frames == 0)
            break;
    }
    if (lame)
        lib->lame_close(lame);
    std::fclose(in);
    // Closing writes out buffered data and can fail by itself; an earlier error keeps its text.
    if (std::fclose(out) != 0 && !error)
        error = "the MP3 file cannot be written: " + mp3Path;
    return error;
}
