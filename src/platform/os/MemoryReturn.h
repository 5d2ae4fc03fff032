#pragma once

#include <cstddef>

namespace os {

// Hands memory that a burst of work freed back to the system once the burst
// has settled. The C library keeps what a thread frees in that thread's
// arena for later, so after a flood of replies or notifications (read on
// worker threads, handled on the main one) the process stays as large as at
// the flood's peak although nothing holds the memory any more. A quiet loop
// costs nothing: only work arms it, and the trim runs once per burst.
class MemoryReturn {
public:
    // Work items (tasks, served descriptors) that count as a burst.
    static constexpr std::size_t kBurstWork = 2000;
    // How long the work must have been quiet before the trim.
    static constexpr double kSettleSeconds = 1.0;

    // Work done at `now` (seconds of a steady clock).
    void noteWork(std::size_t items, double now);
    // Trims when a burst has been quiet for the settle time. Answers the
    // seconds until it should be asked again, or a negative value when no
    // burst is waiting.
    double settle(double now);
    // Whether a burst waits for its trim (the owner keeps a timer meanwhile).
    bool pending() const { return work_ >= kBurstWork; }
    std::size_t trimsForTesting() const { return trims_; }

    // The allocator's free memory of every thread's arena back to the system.
    static void trimNow();

private:
    std::size_t work_ = 0;
    double lastWork_ = 0;
    std::size_t trims_ = 0;
};

} // namespace os
