#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace media {

class ShortVideoRecorder;

// Told once per recording page: the recorded clip and its thumbnail picture,
// both files; empty paths when the user gave up.
class ShortVideoRecorderDelegate {
public:
    virtual ~ShortVideoRecorderDelegate() = default;
    virtual void recorderDidFinish(
        ShortVideoRecorder& recorder, const std::string& videoPath, const std::string& thumbnailPath)
        = 0;
};

// The cloud client's short-video recorder: it makes a recording page that
// records between a shortest and a longest duration at a bit rate, and tells
// its delegate the files. On the desktop the page records the camera's
// frames (muted) into an MP4 file; tests install a scripted one.
class ShortVideoRecorder : public std::enable_shared_from_this<ShortVideoRecorder> {
public:
    struct Settings {
        double minDuration = 3;
        double maxDuration = 60;
        long bitRate = 800'000;
    };

    virtual ~ShortVideoRecorder() = default;
    // A recorder from the registry's factory (the desktop camera recorder by default).
    static std::shared_ptr<ShortVideoRecorder> create();
    static void setFactory(std::function<std::shared_ptr<ShortVideoRecorder>()> factory);

    void setDelegate(std::weak_ptr<ShortVideoRecorderDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ShortVideoRecorderDelegate> delegate() const { return delegate_.lock(); }
    virtual std::shared_ptr<ui::ViewController> createRecordViewController(const Settings& settings) = 0;

    // Hands the files to the delegate (on the main loop).
    void finish(const std::string& videoPath, const std::string& thumbnailPath);

private:
    std::weak_ptr<ShortVideoRecorderDelegate> delegate_;
};

} // namespace media
