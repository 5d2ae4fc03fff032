#pragma once

#include "Camera.h"

#include <memory>
#include <mutex>

namespace os {
class RunLoop;
}

namespace media {

// Hands camera frames from any thread to the preview and frame handlers on
// the main run loop. At most one delivery waits on the loop at a time; a
// newer frame replaces the waiting one, so a slow page drops frames instead
// of queueing them. Handlers cleared (or the dispatcher gone) before a
// delivery runs are not called.
class FrameDispatcher : public std::enable_shared_from_this<FrameDispatcher> {
public:
    // Delivers on the run loop of the environment in force.
    FrameDispatcher();

    void setPreviewHandler(Camera::FrameHandler handler);
    void setFrameHandler(Camera::FrameHandler handler);
    bool wantsFrames() const;
    // A frame is waiting for the loop: a source may skip making the next one.
    bool isBusy() const;

    // Thread-safe.
    void deliver(ui::ImagePtr frame);

private:
    void flush();

    os::RunLoop& loop_;
    mutable std::mutex mutex_;
    ui::ImagePtr pending_;
    bool posted_ = false;
    bool wanted_ = false;
    Camera::FrameHandler preview_;
    Camera::FrameHandler frames_;
};

} // namespace media
