#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace os {
class RunLoop;
}

namespace qtbackend {

// Turns the environment's run loop from Qt's event loop: due tasks and alarms
// run when Qt's timer fires, posts from worker threads wake it through a queued
// call, and the loop's watched descriptors are served when their set turns
// readable.
class QtRunLoopDriver : public QObject {
public:
    explicit QtRunLoopDriver(os::RunLoop& loop);
    ~QtRunLoopDriver() override;

    // Called after a turn that ran tasks or served descriptors that may have
    // changed what the screen shows (not only views' own rectangles).
    void setActivityHandler(std::function<void()> handler) { onActivity_ = std::move(handler); }

private:
    void turn();
    void reschedule();

    os::RunLoop& loop_;
    QTimer timer_;
    // Asks the loop to hand back what a burst freed once it has settled.
    QTimer settleTimer_;
    std::unique_ptr<QSocketNotifier> watches_;
    std::function<void()> onActivity_;
};

} // namespace qtbackend
