/*
 * Records a short silent clip from the camera and hands its file paths to a delegate. While
 * recording, the camera's frame handler only keeps the newest picture, and a timer on the run loop
 * stores a shrunken copy of it ten times a second. The number of copies is also the clock that the
 * shortest and longest durations are checked against. Stopping passes the copies to a worker,
 * which writes the clip and a thumbnail and posts the paths back to the run loop. The page holds
 * its recorder weakly, so a result whose recorder has gone is dropped.
 */
#include "ShortVideoRecorder.h"

#include "Camera.h"
#include "CameraPreviewView.h"
#include "MediaWriter.h"

#include "platform/os/BackendFactory.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <random>
#include <vector>

namespace media {

namespace {

// The recording page of the desktop: the camera's picture, a record and a
// stop button, and the seconds recorded. Frames are kept small (320 x 240 at
// most, 10 a second) and written to MP4 on a worker when the user stops.
class CameraRecordPage : public ui::ViewController {
public:
    static constexpr int kMaxWidth = 320;
    // Seconds between two ticks, also used to count recorded time and to set the file's frame
    // rate. Keep 1 / kFrameInterval whole: the rate is cut to an int, so 0.15 would give 6 instead
    // of 6.67 and the clip would play too slowly.
    static constexpr double kFrameInterval = 0.1;

    CameraRecordPage(std::weak_ptr<ShortVideoRecorder> recorder, ShortVideoRecorder::Settings settings)
        : recorder_(std::move(recorder))
        , settings_(settings)
    {
    }
    std::string className() const override { return "ShortVideoRecordPage"; }

protected:
    void loadView() override
    {
        auto root = ui::View::create(ui::Screen::bounds());
        root->setBackgroundColor(ui::Color::black());
        setView(root);
    }
    void viewDidLoad() override
    {
        const double W = ui::Screen::kWidth, H = ui::Screen::kHeight;
        camera_ = Camera::create();
        preview_ = CameraPreviewView::create({ 0, 60, W, W * 4 / 3 });
        preview_->attach(camera_);
        view()->addSubview(preview_);
        std::string error;
        // Without a camera the page still opens; toggle() then refuses to start, and cancel()
        // remains the way out.
        if (camera_->isAvailable())
            camera_->start(error);
        time_ = std::make_shared<ui::Label>(ui::Rect { 0, 20, W, 30 });
        time_->setTextColor(ui::Color::white());
        time_->setTextAlignment(ui::TextAlignment::Center);
        time_->setText("0s");
        view()->addSubview(time_);
        auto button = [this](const std::string& title, ui::Rect frame, void (CameraRecordPage::*action)()) {
            auto b = ui::Button::create(ui::ButtonType::Custom, frame);
            b->setTitle(title);
            b->setTitleColor(ui::Color::white());
            b->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, action));
            view()->addSubview(b);
            return b;
        };
        button("取消", { 10, H - 70, 70, 50 }, &CameraRecordPage::cancel);
        record_ = button("录制", { (W - 80) / 2, H - 70, 80, 50 }, &CameraRecordPage::toggle);
    }

private:
    // One button both starts and ends a recording, and recording_ tells which press this is.
    void toggle()
    {
        if (!recording_) {
            if (!camera_->isAvailable())
                return;
            recording_ = true;
            record_->setTitle("完成");
            camera_->setFrameHandler(
                os::bindWeak(this, [](CameraRecordPage& page, const ui::ImagePtr& frame) { page.latest_ = frame; }));
            tick_ = os::Environment::current().runLoop().schedule(
                kFrameInterval, os::bindWeak(this, &CameraRecordPage::tick));
            return;
        }
        // With a minimum of 3 seconds, 29 frames count as 2.9 and the press is ignored; 30 frames
        // let it through.
        if (double(frames_.size()) * kFrameInterval < settings_.minDuration)
            return; // shorter than the shortest clip: keep recording
        stop();
    }
    void tick()
    {
        // stop() and cancel() leave a scheduled tick in place; it ends here and schedules no
        // other.
        if (!recording_)
            return;
        // Until the first picture arrives nothing is stored, so the seconds shown stay at 0.
        // Later, a tick without a new picture stores the last one again, which keeps the clip's
        // timing.
        if (latest_) {
            // Scales down to kMaxWidth but never up, keeping the proportions and making both sides
            // even: 1366 x 768 gives a height of 179, cut to 178, at width 320.
            const int w = std::min(kMaxWidth, latest_->pixelWidth());
            const int h = std::max(2, latest_->pixelHeight() * w / std::max(1, latest_->pixelWidth())) & ~1;
            frames_.push_back(latest_->resampled(w & ~1, h));
        }
        time_->setText(std::to_string(int(double(frames_.size()) * kFrameInterval)) + "s");
        // The longest duration ends the recording without a press: 60 seconds are reached at 600
        // frames. Returning here keeps another tick from being scheduled.
        if (double(frames_.size()) * kFrameInterval >= settings_.maxDuration) {
            stop();
            return;
        }
        tick_ = os::Environment::current().runLoop().schedule(
            kFrameInterval, os::bindWeak(this, &CameraRecordPage::tick));
    }
    void stop()
    {
        recording_ = false;
        camera_->setFrameHandler(nullptr);
        camera_->stop();
        record_->setEnabled(false);
        // The worker gets the frames themselves and nothing of the page, so it can finish after
        // the page has closed.
        auto frames = std::move(frames_);
        // The random number keeps the files of separate recordings apart; the clip and its
        // thumbnail share this base name.
        const std::string base
            = os::Environment::current().paths().temporary() + "/record-" + std::to_string(std::random_device {}());
        auto recorder = recorder_;
        auto& loop = os::Environment::current().runLoop();
        const long bitRate = settings_.bitRate;
        // The run loop is captured by reference and must outlive this work.
        os::WorkQueue::global()->async([frames = std::move(frames), base, recorder, bitRate, &loop] {
            std::string video, thumbnail;
            if (!frames.empty()) {
                MediaWriterSettings settings;
                settings.url = base + ".mp4";
                settings.format = "mp4";
                settings.width = frames[0]->pixelWidth();
                settings.height = frames[0]->pixelHeight();
                settings.framesPerSecond = int(1 / kFrameInterval);
                settings.videoBitRate = bitRate;
                settings.audio = false;
                std::string error;
                // The video path is filled in only after the writer opens, takes each frame and
                // finishes. On a failure it stays empty, while the thumbnail below may still be
                // written.
                if (auto writer = MediaWriter::open(settings, &error)) {
                    bool ok = true;
                    for (std::size_t i = 0; i < frames.size() && ok; ++i)
                        ok = writer->writeVideo(frames[i]->pixels().data(), frames[i]->pixelWidth(),
                            frames[i]->pixelHeight(), std::int64_t(i));
                    if (ok && writer->finish())
                        video = settings.url;
                }
                if (auto png = frames[0]->pngData(); png && os::file::writeAtomically(base + ".png", *png))
                    thumbnail = base + ".png";
            }
            // Back to the run loop, so that the delegate isn't called on the worker.
            loop.post([recorder, video, thumbnail] {
                if (auto owner = recorder.lock())
                    owner->finish(video, thumbnail);
            });
        });
    }
    // Reports two empty paths at once, without going through the worker; the frames taken so far
    // are not written.
    void cancel()
    {
        recording_ = false;
        camera_->setFrameHandler(nullptr);
        if (auto owner = recorder_.lock())
            owner->finish("", "");
    }

    std::weak_ptr<ShortVideoRecorder> recorder_;
    ShortVideoRecorder::Settings settings_;
    std::shared_ptr<Camera> camera_;
    std::shared_ptr<CameraPreviewView> preview_;
    std::shared_ptr<ui::Label> time_;
    std::shared_ptr<ui::Button> record_;
    std::vector<ui::ImagePtr> frames_;
    // The newest camera picture at full size, replaced by each new one and read by tick().
    ui::ImagePtr latest_;
    bool recording_ = false;
    os::RunLoop::TaskId tick_ {};
};

class CameraShortVideoRecorder final : public ShortVideoRecorder {
public:
    std::shared_ptr<ui::ViewController> createRecordViewController(const Settings& settings) override
    {
        // weak_from_this() needs a recorder owned by a shared_ptr, as create() returns. The page
        // doesn't keep it alive, so the caller must hold it until the result has come.
        return std::make_shared<CameraRecordPage>(weak_from_this(), settings);
    }
};

} // namespace

std::shared_ptr<ShortVideoRecorder> ShortVideoRecorder::create()
{
    // The camera recorder is also the fallback when an installed factory returns null.
    return os::BackendFactory<ShortVideoRecorder>::make<CameraShortVideoRecorder>();
}

void ShortVideoRecorder::setFactory(std::function<std::shared_ptr<ShortVideoRecorder>()> factory)
{
    // Applies to the current environment only; an empty function brings the camera recorder back.
    os::BackendFactory<ShortVideoRecorder>::install(std::move(factory));
}

void ShortVideoRecorder::finish(const std::string& videoPath, const std::string& thumbnailPath)
{
    // The delegate is held weakly too: if it has gone, the paths are dropped and the files stay on
    // disk.
    if (auto owner = delegate_.lock())
        owner->recorderDidFinish(*this, videoPath, thumbnailPath);
}

} // namespace media
