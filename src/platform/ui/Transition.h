#pragma once

#include <cstdint>
#include <functional>

namespace ui {

// The closing step of a page transition: it runs once the animation's time
// has passed, or at once when the transition is not animated or a new
// transition needs the old one settled first. So a page pushed or presented
// while another transition runs still lands, and every page hears its
// appearance calls exactly once.
class Transition {
public:
    static constexpr double kDuration = 0.3;

    Transition() = default;
    ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    // Settles a pending transition, then schedules (or runs) `finish`.
    void start(bool animated, std::function<void()> finish);
    // Runs the pending closing step now.
    void settle();
    bool isPending() const { return finish_ != nullptr; }

private:
    std::uint64_t task_ = 0;
    std::function<void()> finish_;
};

} // namespace ui
