#pragma once

#include "Camera.h"
#include "platform/ui/Geometry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ui {
class View;
}

namespace media {

class AudioInput;
class CameraPreviewView;

struct LivePublisherSettings {
    int width = 1280;
    int height = 720;
    int framesPerSecond = 20;
    std::int64_t bitRate = 2'000'000;
    CameraPosition camera = CameraPosition::Back;
    bool followsInterfaceOrientation = true;
};

// The live-streaming publisher: the camera's picture and the microphone's
// sound (silence without one), encoded as H.264 and AAC on a thread of its
// own and published as FLV to an RTMP address and stream key. The camera is
// asked for the format nearest the stream's size; its picture keeps its
// shape in the stream.
//
// Connection states, as reported and read back: 0 and 1 nothing started,
// 2 starting, 3 started, 4 ended, 5 error. Every change goes to the state
// handler from whichever thread made it. "rtmpStarted" is posted on the main
// loop once the encoders are attached and the stream runs; "rtmpError" once
// a failed stream has ended; both with the publisher as sender.
class LivePublisher : public std::enable_shared_from_this<LivePublisher> {
public:
    static constexpr const char* kStartedNotification = "rtmpStarted";
    static constexpr const char* kErrorNotification = "rtmpError";
    enum State : int { kNone = 0, kIdle = 1, kStarting = 2, kStarted = 3, kEnded = 4, kError = 5 };
    using StateHandler = std::function<void(int state)>;

    static std::shared_ptr<LivePublisher> create(const LivePublisherSettings& settings,
        std::shared_ptr<Camera> camera = nullptr, std::shared_ptr<AudioInput> microphone = nullptr);
    ~LivePublisher();

    void setOrientationLocked(bool locked) { orientationLocked_ = locked; }
    bool orientationLocked() const { return orientationLocked_; }
    // Enlarges the picture by `factor` about `point` (in points of the screen).
    void setVideoZoomFactor(double factor, ui::Point point);
    // The handler runs on the publisher's thread: it must not take hold of the
    // publisher's owner there (released last on that thread, the owner would
    // end the publisher from inside its own thread).
    void setStateHandler(StateHandler handler);
    // The camera's live picture; the camera runs while the publisher lives.
    std::shared_ptr<ui::View> previewView();

    // The stream goes to `url` + "/" + `streamKey` (the key may be empty).
    void startRtmpSession(const std::string& url, const std::string& streamKey);
    void endRtmpSession();
    int rtmpSessionState() const { return state_.load(); }

    const LivePublisherSettings& settings() const { return settings_; }

    // The part of a camera frame that is sent: the centre of the frame in
    // the stream's shape (so a 4:3 camera is cropped, never stretched, as
    // the preview shows it), enlarged by `zoom` about `point` (points of the
    // screen), kept inside the frame.
    struct SourceRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    static SourceRect sourceRect(
        int frameWidth, int frameHeight, int streamWidth, int streamHeight, double zoom, ui::Point point);
    const std::shared_ptr<Camera>& camera() const { return camera_; }
    // Seconds each frame of the last stream took to convert and encode.
    std::vector<double> encodeTimes() const;
    std::int64_t framesSent() const { return framesSent_.load(); }

    LivePublisher(
        const LivePublisherSettings& settings, std::shared_ptr<Camera> camera, std::shared_ptr<AudioInput> microphone);

private:
    void setup();
    void setState(int state);
    void run(std::string address);
    void joinStream();
    ui::ImagePtr latestFrame();
    void onMicrophone(const std::int16_t* samples, std::size_t frames);

    LivePublisherSettings settings_;
    std::shared_ptr<Camera> camera_;
    std::shared_ptr<AudioInput> microphone_;
    std::shared_ptr<CameraPreviewView> preview_;
    bool orientationLocked_ = true;
    double zoom_ = 1;
    ui::Point zoomPoint_;

    std::atomic<int> state_ { kNone };
    std::atomic<bool> stopping_ { false };
    std::atomic<std::int64_t> framesSent_ { 0 };
    std::thread thread_;

    mutable std::mutex mutex_; // guards what follows
    StateHandler stateHandler_;
    ui::ImagePtr frame_;
    std::vector<float> sound_;
    std::vector<double> encodeTimes_;
};

} // namespace media
