/*
 * Plays still pictures as a camera, stepping through them on a timer or taking frames pushed in by
 * the caller. Each new frame becomes current_, which feeds the dispatcher while the camera runs
 * and is what captureStill() encodes. start() succeeds only with a device present and access
 * authorized, so requestAccess() normally comes first. The camera must be owned by a shared_ptr,
 * because the timer and the posted stills refer to it weakly.
 */
#include "FrameSourceCamera.h"

#include "FrameDispatcher.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>
#include <filesystem>

namespace media {

namespace {

std::vector<CameraDevice> sourceDevices()
{
    return {
        { "frames-back", "Frame source (back)", CameraPosition::Back, true, true },
        { "frames-front", "Frame source (front)", CameraPosition::Front, false, false },
    };
}

bool isPictureFile(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

} // namespace

FrameSourceCamera::FrameSourceCamera()
    : dispatcher_(std::make_shared<FrameDispatcher>())
{
}

// An interval of zero or less becomes 0.5. Null pictures are dropped first, so {A, null, B} plays
// as A, B, and the source devices are set up only if a picture remains.
FrameSourceCamera::FrameSourceCamera(std::vector<ui::ImagePtr> pictures, double interval)
    : pictures_(std::move(pictures))
    , interval_(interval > 0 ? interval : 0.5)
    , dispatcher_(std::make_shared<FrameDispatcher>())
{
    pictures_.erase(std::remove(pictures_.begin(), pictures_.end(), nullptr), pictures_.end());
    if (!pictures_.empty()) {
        devices_ = sourceDevices();
        current_ = pictures_.front();
    }
}

FrameSourceCamera::~FrameSourceCamera()
{
    stop();
}

std::shared_ptr<FrameSourceCamera> FrameSourceCamera::fromFolder(const std::string& folder, double interval)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && isPictureFile(entry.path()))
            files.push_back(entry.path());
    // Directory order is unspecified; sorting by path makes the playing order repeatable.
    std::sort(files.begin(), files.end());
    std::vector<ui::ImagePtr> pictures;
    for (const auto& file : files)
        if (auto picture = ui::Image::contentsOfFile(file.string()))
            pictures.push_back(picture->withScale(1));
    return std::make_shared<FrameSourceCamera>(std::move(pictures), interval);
}

// Keeps the position while activeDevice() still finds a device, and otherwise moves to the first
// one in the new list.
void FrameSourceCamera::setDevices(std::vector<CameraDevice> devices)
{
    devices_ = std::move(devices);
    if (!activeDevice() && !devices_.empty())
        position_ = devices_.front().position;
}

// The first request settles the status from answer_, and later ones report that same status. The
// handler is posted with the status as it was at the call, so it doesn't run inside
// requestAccess().
void FrameSourceCamera::requestAccess(AuthorizationHandler handler)
{
    if (authorization_ == CameraAuthorization::NotDetermined)
        authorization_ = answer_;
    auto status = authorization_;
    os::Environment::current().runLoop().post([handler = std::move(handler), status] {
        if (handler)
            handler(status);
    });
}

// A position without a device changes nothing. Moving to a device without a torch turns the torch
// off, in keeping with the check in setTorchOn().
bool FrameSourceCamera::setPosition(CameraPosition position)
{
    for (const auto& device : devices_)
        if (device.position == position) {
            position_ = position;
            if (!device.hasTorch)
                torchOn_ = false;
            return true;
        }
    return false;
}

bool FrameSourceCamera::start(std::string& error)
{
    if (devices_.empty()) {
        error = "no camera";
        return false;
    }
    if (authorization_ != CameraAuthorization::Authorized) {
        error = "camera access not granted";
        return false;
    }
    // Starting twice succeeds without a second timer or another count in timesStarted_.
    if (running_)
        return true;
    running_ = true;
    ++timesStarted_;
    dispatcher_->deliver(current_);
    // A single picture needs no timer: it is delivered at the start and again when a preview
    // handler is set.
    if (pictures_.size() > 1) {
        timer_ = os::Timer::scheduledTimer(os::Environment::current().runLoop(), interval_, true,
            os::bindWeak(this, [](FrameSourceCamera& self, os::Timer&) { self.showNext(); }));
    }
    return true;
}

void FrameSourceCamera::stop()
{
    running_ = false;
    torchOn_ = false;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void FrameSourceCamera::showNext()
{
    if (!running_ || pictures_.empty())
        return;
    // Wraps around: with three pictures, index 2 is followed by 0. A pushed frame doesn't move the
    // index, so the next tick carries on from the last picture played.
    next_ = (next_ + 1) % pictures_.size();
    current_ = pictures_[next_];
    dispatcher_->deliver(current_);
}

// While stopped, the frame is only remembered, and start() delivers it.
void FrameSourceCamera::pushFrame(ui::ImagePtr frame)
{
    if (!frame)
        return;
    current_ = frame;
    if (running_)
        dispatcher_->deliver(std::move(frame));
}

void FrameSourceCamera::setPreviewHandler(FrameHandler handler)
{
    dispatcher_->setPreviewHandler(std::move(handler));
    // Sends the current frame again so that a new preview needn't wait for the next one, which
    // with a single picture may never come. The frame handler, if set, receives it too.
    if (running_)
        dispatcher_->deliver(current_);
}

void FrameSourceCamera::setFrameHandler(FrameHandler handler)
{
    dispatcher_->setFrameHandler(std::move(handler));
}

// The checks run in order, and the handler gets either a still or an error text. A queued failure
// is used up only while the camera runs, one per capture, and takes precedence over a missing
// frame. stillsTaken_ counts only pictures that were encoded.
void FrameSourceCamera::captureStill(StillHandler handler)
{
    Delivery delivery { std::move(handler), std::nullopt, {} };
    if (!running_) {
        delivery.error = "camera not running";
    } else if (!failures_.empty()) {
        delivery.error = failures_.front();
        failures_.pop_front();
    } else if (!current_) {
        delivery.error = "no frame";
    } else if (auto jpeg = current_->jpegData(0.95)) {
        ++stillsTaken_;
        delivery.still = CameraStill { std::move(*jpeg), stillOrientation_ };
    } else {
        delivery.error = "the still could not be encoded";
    }
    // Errors are never held back, so an error can reach its handler before a still taken earlier.
    if (holdStills_ && delivery.still) {
        held_.push_back(std::move(delivery));
        return;
    }
    hand(std::move(delivery));
}

void FrameSourceCamera::releaseStills()
{
    // The list is emptied before anything is handed on, so each held still goes out once, in the
    // order taken.
    auto held = std::move(held_);
    held_.clear();
    for (auto& delivery : held)
        hand(std::move(delivery));
}

void FrameSourceCamera::hand(Delivery delivery)
{
    // Like a sensor, the still arrives later, never inside the call that asked for it.
    auto weak = os::weakSelf(this);
    os::Environment::current().runLoop().post([weak, delivery = std::move(delivery)]() mutable {
        // Once the camera is gone the still is dropped and its handler isn't called; merely
        // stopping the camera doesn't cancel it.
        if (!weak.lock() || !delivery.handler)
            return;
        delivery.handler(std::move(delivery.still), delivery.error);
    });
}

bool FrameSourceCamera::setFlashMode(FlashMode mode)
{
    auto device = activeDevice();
    if (!device || !device->hasFlash)
        return false;
    flashMode_ = mode;
    return true;
}

// Works whether or not the camera runs, but stop() turns the torch off again. Without a torch even
// switching off returns false.
bool FrameSourceCamera::setTorchOn(bool on)
{
    auto device = activeDevice();
    if (!device || !device->hasTorch)
        return false;
    torchOn_ = on;
    return true;
}

} // namespace media
