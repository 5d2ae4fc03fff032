/*
 * Streams the camera's picture and the microphone's sound from a thread of its own. The camera and
 * microphone callbacks fill frame_ and sound_ under mutex_; run takes the newest frame and one
 * frame's worth of sound per turn and gives both to a MediaWriter. startRtmpSession joins the
 * previous thread before launching the next, while endRtmpSession merely raises stopping_, which
 * ends the loop. The destructor raises the same flag and waits for the thread, so run may use the
 * object throughout.
 */
#include "LivePublisher.h"

#include "AudioInput.h"
#include "CameraPreviewView.h"
#include "MediaWriter.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace media {

namespace {

constexpr int kSampleRate = 44100;
// Sound kept while the encoder is behind: two seconds at most.
constexpr std::size_t kMaxPendingSound = kSampleRate * 2;

} // namespace

std::shared_ptr<LivePublisher> LivePublisher::create(
    const LivePublisherSettings& settings, std::shared_ptr<Camera> camera, std::shared_ptr<AudioInput> microphone)
{
    auto publisher = std::make_shared<LivePublisher>(settings, std::move(camera), std::move(microphone));
    // Not done in the constructor: the weak binding in setup needs the owning shared_ptr, which
    // exists only after make_shared returns.
    publisher->setup();
    return publisher;
}

LivePublisher::LivePublisher(
    const LivePublisherSettings& settings, std::shared_ptr<Camera> camera, std::shared_ptr<AudioInput> microphone)
    : settings_(settings)
    , camera_(camera ? std::move(camera) : Camera::create())
    , microphone_(microphone ? std::move(microphone) : AudioInput::create())
{
}

LivePublisher::~LivePublisher()
{
    // Must precede the join, or the loop would never end. The join in turn comes before the rest,
    // since the thread still uses the members.
    stopping_ = true;
    joinStream();
    if (microphone_)
        microphone_->stop();
    camera_->setFrameHandler({});
    if (preview_)
        preview_->attach(nullptr);
    camera_->stop();
}

LivePublisher::SourceRect LivePublisher::sourceRect(
    int frameWidth, int frameHeight, int streamWidth, int streamHeight, double zoom, ui::Point point)
{
    if (frameWidth <= 0 || frameHeight <= 0 || streamWidth <= 0 || streamHeight <= 0)
        return {};
    // The centre in the stream's shape: the whole width of a narrower
    // stream shape, the whole height of a wider one.
    double shapeWidth = frameWidth;
    // For a 640x480 frame and a 1280x720 stream the shape is 640x360 with top = 60. Zoom 2 about
    // the middle of the screen gives a 320x180 part at x = 160, y = 150.
    double shapeHeight = frameWidth * double(streamHeight) / streamWidth;
    // The full width would need more height than the frame has. For a 720x1280 stream, 640x480
    // gives 1138 rows, so the height becomes 480 and the width 270.
    if (shapeHeight > frameHeight) {
        shapeHeight = frameHeight;
        shapeWidth = frameHeight * double(streamWidth) / streamHeight;
    }
    const double left = (frameWidth - shapeWidth) / 2;
    const double top = (frameHeight - shapeHeight) / 2;
    zoom = std::max(1.0, zoom);
    const int width = std::clamp(static_cast<int>(std::lround(shapeWidth / zoom)), 2, frameWidth);
    const int height = std::clamp(static_cast<int>(std::lround(shapeHeight / zoom)), 2, frameHeight);
    // The point is scaled to the cropped shape, not the whole frame, because the shape is what the
    // screen stands for.
    const double cx = left + point.x / ui::Screen::kWidth * shapeWidth;
    const double cy = top + point.y / ui::Screen::kHeight * shapeHeight;
    // std::clamp needs low <= high, but rounding the left edge up and the right edge down can
    // cross them. With left = 10.5 and both widths 20, low is 11 and high would be 10, so high is
    // raised to 11.
    const int x = std::clamp(static_cast<int>(std::lround(cx - width / 2.0)), static_cast<int>(std::ceil(left)),
        std::max(static_cast<int>(std::ceil(left)), static_cast<int>(left + shapeWidth) - width));
    const int y = std::clamp(static_cast<int>(std::lround(cy - height / 2.0)), static_cast<int>(std::ceil(top)),
        std::max(static_cast<int>(std::ceil(top)), static_cast<int>(top + shapeHeight) - height));
    return { x, y, width, height };
}

void LivePublisher::setup()
{
    camera_->setPosition(settings_.camera);
    camera_->setPreferredFormat(settings_.width, settings_.height, settings_.framesPerSecond);
    preview_ = CameraPreviewView::create();
    preview_->attach(camera_);
    // Only the newest frame is kept, so a slow encoder skips pictures instead of falling behind.
    camera_->setFrameHandler(os::bindWeak(this, [](LivePublisher& self, const ui::ImagePtr& frame) {
        std::lock_guard lock(self.mutex_);
        self.frame_ = frame;
    }));
    std::string error;
    // A camera passed in already running is left as it is. A failed start does not prevent
    // streaming: run sends black pictures while there is no frame.
    if (!camera_->isRunning() && !camera_->start(error))
        os::Environment::current().log().info("live publisher: camera not started: " + error);
}

void LivePublisher::setVideoZoomFactor(double factor, ui::Point point)
{
    // Factor and point change under one lock, so the stream thread never pairs a new factor with
    // an old point.
    std::lock_guard lock(mutex_);
    zoom_ = std::max(1.0, factor);
    zoomPoint_ = point;
}

void LivePublisher::setStateHandler(StateHandler handler)
{
    std::lock_guard lock(mutex_);
    stateHandler_ = std::move(handler);
}

std::shared_ptr<ui::View> LivePublisher::previewView()
{
    return preview_;
}

std::vector<double> LivePublisher::encodeTimes() const
{
    std::lock_guard lock(mutex_);
    return encodeTimes_;
}

void LivePublisher::setState(int state)
{
    // Stored first, so a handler that reads rtmpSessionState sees the new value.
    state_ = state;
    StateHandler handler;
    {
        // Copied under the lock but called outside it: mutex_ is not recursive, and a handler
        // calling setStateHandler or encodeTimes would otherwise deadlock.
        std::lock_guard lock(mutex_);
        handler = stateHandler_;
    }
    if (handler)
        handler(state);
}

ui::ImagePtr LivePublisher::latestFrame()
{
    std::lock_guard lock(mutex_);
    return frame_;
}

void LivePublisher::onMicrophone(const std::int16_t* samples, std::size_t frames)
{
    std::lock_guard lock(mutex_);
    // Scales 16-bit samples to -1 up to just below 1: -32768 becomes -1 and 16384 becomes 0.5.
    for (std::size_t i = 0; i < frames; ++i)
        sound_.push_back(samples[i] / 32768.0f);
    // Drops the oldest sound, so what remains stays close to the live picture. With 90,000 samples
    // queued, the first 1,800 go.
    if (sound_.size() > kMaxPendingSound)
        sound_.erase(sound_.begin(), sound_.begin() + static_cast<long>(sound_.size() - kMaxPendingSound));
}

void LivePublisher::joinStream()
{
    if (thread_.joinable())
        thread_.join();
}

void LivePublisher::startRtmpSession(const std::string& url, const std::string& streamKey)
{
    const int state = state_.load();
    // After endRtmpSession the state stays kStarted until the thread has finished, and a new start
    // is ignored until then.
    if (state == kStarting || state == kStarted)
        return;
    // A finished thread stays joinable, and assigning over a joinable std::thread terminates the
    // program. stopping_ is reset only after the join, or the old loop could miss its order to
    // end.
    joinStream();
    stopping_ = false;
    framesSent_ = 0;
    {
        std::lock_guard lock(mutex_);
        encodeTimes_.clear();
        sound_.clear();
    }
    std::string micError;
    if (!microphone_->start({ kSampleRate, 1 },
            os::bindWeak(this,
                [](LivePublisher& self, const std::int16_t* samples, std::size_t frames) {
                    self.onMicrophone(samples, frames);
                }),
            micError))
        os::Environment::current().log().info("live publisher: no microphone, sending silence");
    // Reported before the thread exists, so it cannot overwrite a state set by run.
    setState(kStarting);
    std::string address = url;
    // Exactly one slash joins the parts: "live" and "live/" with key "k1" both give "live/k1".
    if (!streamKey.empty())
        address += (address.ends_with('/') ? "" : "/") + streamKey;
    thread_ = std::thread([this, address] { run(address); });
}

void LivePublisher::endRtmpSession()
{
    // Returns without waiting; run closes the stream and reports kEnded itself.
    stopping_ = true;
    microphone_->stop();
}

void LivePublisher::run(std::string address)
{
    auto& loop = os::Environment::current().runLoop();
    auto& centre = os::Environment::current().notificationCenter();
    auto weak = os::weakSelf(this);
    // Observers are called on the run loop, not on this thread. The strong reference is taken only
    // there, so this thread never holds the last one, whose release would make the destructor join
    // its own thread.
    auto announce = [&loop, &centre, weak](const char* name) {
        loop.post([&centre, weak, name] {
            if (auto self = weak.lock())
                centre.post(name, self.get());
        });
    };

    MediaWriterSettings out;
    out.url = address;
    out.format = "flv";
    out.width = settings_.width;
    out.height = settings_.height;
    out.framesPerSecond = settings_.framesPerSecond;
    out.videoBitRate = settings_.bitRate;
    out.preset = "veryfast";
    out.zeroLatency = true;
    out.sampleRate = kSampleRate;
    // Lets the writer see the stop request during its own calls, when the loop's check cannot run.
    out.shouldAbort = [this] { return stopping_.load(); };
    std::string error;
    auto writer = MediaWriter::open(out, &error);
    if (!writer) {
        // An opening that fails after a stop request is a normal end, without an error
        // notification.
        if (stopping_) {
            setState(kEnded);
            return;
        }
        microphone_->stop();
        setState(kError);
        announce(kErrorNotification);
        return;
    }
    setState(kStarted);
    announce(kStartedNotification);

    const int fps = settings_.framesPerSecond;
    // 2205 samples at 20 frames per second. framesPerSecond must not be zero, as it divides here
    // and in the pacing below.
    const int samplesPerFrame = kSampleRate / fps;
    std::vector<std::uint32_t> black(static_cast<std::size_t>(settings_.width) * settings_.height, 0xFF000000u);
    std::vector<float> sound(samplesPerFrame);
    const auto start = std::chrono::steady_clock::now();
    bool failed = false;
    for (std::int64_t index = 0; !stopping_; ++index) {
        // This reference keeps the pixels alive while the camera handler replaces frame_.
        auto frame = latestFrame();
        double zoom;
        ui::Point point;
        {
            std::lock_guard lock(mutex_);
            zoom = zoom_;
            point = zoomPoint_;
        }
        bool ok;
        if (frame && frame->pixelWidth() > 0 && frame->pixelHeight() > 0) {
            const int fw = frame->pixelWidth();
            const auto part = sourceRect(fw, frame->pixelHeight(), settings_.width, settings_.height, zoom, point);
            // Points at the part's first pixel inside the full frame; passing fw as the row length
            // avoids copying the crop. For x = 160, y = 150 in a 640-wide frame the offset is
            // 96,160.
            const auto* pixels = frame->pixels().data() + static_cast<std::size_t>(part.y) * fw + part.x;
            ok = writer->writeVideo(pixels, part.width, part.height, index, fw);
        } else {
            ok = writer->writeVideo(black.data(), settings_.width, settings_.height, index);
        }
        const double encodeSeconds = writer->lastVideoEncodeSeconds();
        {
            std::lock_guard lock(mutex_);
            // Each picture gets the same amount of sound, padded with silence: with 1,000 of 2,205
            // samples waiting, 1,205 zeros follow.
            const std::size_t take = std::min<std::size_t>(sound_.size(), samplesPerFrame);
            std::copy(sound_.begin(), sound_.begin() + static_cast<long>(take), sound.begin());
            std::fill(sound.begin() + static_cast<long>(take), sound.end(), 0.0f);
            sound_.erase(sound_.begin(), sound_.begin() + static_cast<long>(take));
        }
        ok = ok && writer->writeAudio(sound.data(), samplesPerFrame);
        if (!ok) {
            // A write cut short by a stop request is not a failure, and goes on to finish below.
            failed = !stopping_;
            break;
        }
        {
            // Only frames that went out count, so the times and the count agree
            // when an end cuts the last frame short.
            std::lock_guard lock(mutex_);
            encodeTimes_.push_back(encodeSeconds);
        }
        ++framesSent_;
        // The deadline counts from the start, not from now, so delays do not add up. At 20 frames
        // per second the first wait ends at 50 ms, and a late turn does not sleep.
        std::this_thread::sleep_until(start + std::chrono::microseconds((index + 1) * 1'000'000 / fps));
    }
    if (failed) {
        // The message is read before the reset destroys the writer, and the writer is gone before
        // the error is announced.
        os::Environment::current().log().info("live publisher: " + writer->lastError());
        writer.reset();
        microphone_->stop();
        setState(kError);
        announce(kErrorNotification);
        return;
    }
    writer->finish();
    writer.reset();
    // Set last, so whoever sees kEnded knows the writer has been closed.
    setState(kEnded);
}

} // namespace media
