#include "QtRunLoopDriver.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Toolkit.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <cmath>

namespace qtbackend {

QtRunLoopDriver::QtRunLoopDriver(os::RunLoop& loop)
    : loop_(loop)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { turn(); });
    settleTimer_.setSingleShot(true);
    QObject::connect(&settleTimer_, &QTimer::timeout, this, [this] {
        if (double again = loop_.settleMemory(); again > 0)
            settleTimer_.start(static_cast<int>(std::ceil(again * 1000.0)));
    });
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
    if (int set = loop_.watchSetDescriptor(); set >= 0) {
        watches_ = std::make_unique<QSocketNotifier>(set, QSocketNotifier::Read);
        QObject::connect(watches_.get(), &QSocketNotifier::activated, this, [this] {
            // The turn serves the set even when nothing is watched any
            // more, so a stale post signal is drained instead of waking Qt
            // again and again.
            turn();
        });
    }
    reschedule();
}

QtRunLoopDriver::~QtRunLoopDriver()
{
    loop_.setWakeHandler(nullptr);
}

void QtRunLoopDriver::turn()
{
    // A turn whose tasks only redrew views of their own (a spinner's step,
    // an arriving picture) has asked for their rectangles already, and a
    // served socket that only kept its connection's books showed nothing:
    // the whole screen stays.
    ui::Toolkit* toolkit = os::Environment::exists() ? &ui::Toolkit::current() : nullptr;
    if (toolkit) {
        toolkit->takeRedrawOnlyTasks();
        toolkit->takeQuietServes();
    }
    const std::size_t served = loop_.dispatchWatches();
    const std::size_t quiet = toolkit ? toolkit->takeQuietServes() : 0;
    const std::size_t tasks = loop_.runTurn();
    const bool ran = tasks > (toolkit ? toolkit->takeRedrawOnlyTasks() : 0) || served > quiet;
    reschedule();
    if (loop_.memoryReturn().pending() && !settleTimer_.isActive())
        settleTimer_.start(static_cast<int>(os::MemoryReturn::kSettleSeconds * 1000));
    if (ran && onActivity_)
        onActivity_();
}

void QtRunLoopDriver::reschedule()
{
    // Tasks keep the loop's clock, alarms real time: the earlier of the two.
    double next = loop_.nextDeadline();
    double wait = next < 0 ? -1.0 : std::max(0.0, next - loop_.now());
    double alarm = loop_.nextAlarmIn();
    if (alarm >= 0 && (wait < 0 || alarm < wait))
        wait = alarm;
    if (wait < 0) {
        timer_.stop();
        return;
    }
    int ms = wait <= 0 ? 0 : static_cast<int>(std::ceil(wait * 1000.0));
    timer_.start(ms);
}

} // namespace qtbackend
