/*
 * Moves frames from the delivering thread to the run loop. deliver() stores the frame and posts a
 * flush() if none is waiting; flush() takes the frame and the handlers under the mutex, then calls
 * them with it released, preview first. The dispatcher must be owned by a shared_ptr, as the
 * posted call holds it weakly.
 */
#include "FrameDispatcher.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"

namespace media {

FrameDispatcher::FrameDispatcher()
    : loop_(os::Environment::current().runLoop())
{
}

void FrameDispatcher::setPreviewHandler(Camera::FrameHandler handler)
{
    std::lock_guard lock(mutex_);
    preview_ = std::move(handler);
    wanted_ = preview_ || frames_;
}

void FrameDispatcher::setFrameHandler(Camera::FrameHandler handler)
{
    std::lock_guard lock(mutex_);
    frames_ = std::move(handler);
    wanted_ = preview_ || frames_;
}

bool FrameDispatcher::wantsFrames() const
{
    std::lock_guard lock(mutex_);
    return wanted_;
}

bool FrameDispatcher::isBusy() const
{
    std::lock_guard lock(mutex_);
    return posted_;
}

void FrameDispatcher::deliver(ui::ImagePtr frame)
{
    if (!frame)
        return;
    {
        std::lock_guard lock(mutex_);
        if (!wanted_)
            return;
        pending_ = std::move(frame);
        // If B and C arrive while A waits, both return here and the one posted flush hands over C.
        if (posted_)
            return;
        posted_ = true;
    }
    loop_.post(os::bindWeak(this, [](FrameDispatcher& self) { self.flush(); }));
}

void FrameDispatcher::flush()
{
    ui::ImagePtr frame;
    Camera::FrameHandler preview;
    Camera::FrameHandler frames;
    {
        std::lock_guard lock(mutex_);
        frame = std::move(pending_);
        // Cleared together with taking the frame, so a later deliver() posts a new flush.
        posted_ = false;
        preview = preview_;
        frames = frames_;
    }
    if (!frame)
        return;
    // Copies, so a handler may replace either handler while it runs.
    if (preview)
        preview(frame);
    if (frames)
        frames(frame);
}

} // namespace media
