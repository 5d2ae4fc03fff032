#include "QtRunLoopDriver.h"

#include "platform/os/RunLoop.h"

#include <QMetaObject>
#include <QPointer>
#include <cmath>

namespace qtbackend {

QtRunLoopDriver::QtRunLoopDriver(os::RunLoop& loop)
    : loop_(loop)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { turn(); });
    QPointer<QtRunLoopDriver> self(this);
    loop_.setWakeHandler([self] {
        // Any thread: hop onto Qt's thread, then reschedule.
        if (self)
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    if (self)
                        self->reschedule();
                },
                Qt::QueuedConnection);
    });
    reschedule();
}

QtRunLoopDriver::~QtRunLoopDriver()
{
    loop_.setWakeHandler(nullptr);
}

void QtRunLoopDriver::turn()
{
    loop_.runDue();
    reschedule();
}

void QtRunLoopDriver::reschedule()
{
    double next = loop_.nextDeadline();
    if (next < 0) {
        timer_.stop();
        return;
    }
    double wait = next - loop_.now();
    int ms = wait <= 0 ? 0 : static_cast<int>(std::ceil(wait * 1000.0));
    timer_.start(ms);
}

} // namespace qtbackend
