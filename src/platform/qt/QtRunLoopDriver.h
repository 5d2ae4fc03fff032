#pragma once

#include <QObject>
#include <QTimer>

namespace os {
class RunLoop;
}

namespace qtbackend {

// Turns the environment's run loop from Qt's event loop: due tasks run when
// Qt's timer fires, and posts from worker threads wake it through a queued call.
class QtRunLoopDriver : public QObject {
public:
    explicit QtRunLoopDriver(os::RunLoop& loop);
    ~QtRunLoopDriver() override;

private:
    void turn();
    void reschedule();

    os::RunLoop& loop_;
    QTimer timer_;
};

} // namespace qtbackend
