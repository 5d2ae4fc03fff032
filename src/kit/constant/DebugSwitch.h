#pragma once

#include <atomic>

// One of the kit's debug switches (AppSettings). Turning any switch on also
// opens a process-wide gate, so code on the hot paths (every record and
// envelope made) pays one flag read while every switch is off, as they are in
// the app, and looks the switches themselves up only behind the gate.
class DebugSwitch {
public:
    constexpr DebugSwitch(bool on = false)
        : on_(on)
    {
    }
    DebugSwitch& operator=(bool on)
    {
        on_ = on;
        if (on)
            gate_.store(true, std::memory_order_relaxed);
        return *this;
    }
    operator bool() const { return on_; }

    // Whether a debug switch has been turned on in this process.
    static bool gateOpen() { return gate_.load(std::memory_order_relaxed); }

private:
    bool on_;
    static inline std::atomic<bool> gate_ { false };
};
