#pragma once

#include <functional>
#include <memory>
#include <string>

namespace os {
class Timer;
}
namespace ui {
class Button;
}

// The resend countdown of an SMS code button. A start sets the count to 0,
// runs one tick, and starts a repeating 1 s timer that is fired at once as
// well; a tick below 60 disables the button and titles it with 60 minus the
// count, the tick at 60 stops the timer and gives the button back its send
// title; every tick then adds 1. So the first number shown is 59 and the
// button returns 59 s after the start. The timer holds the countdown weakly
// and stops when the countdown goes.
class SmsCodeCountdown : public std::enable_shared_from_this<SmsCodeCountdown> {
public:
    static constexpr int kSeconds = 60;
    using Title = std::function<std::string(int remaining)>;

    static std::shared_ptr<SmsCodeCountdown> create(
        std::weak_ptr<ui::Button> button, Title countingTitle, std::string sendTitle);
    SmsCodeCountdown(std::weak_ptr<ui::Button> button, Title countingTitle, std::string sendTitle);
    ~SmsCodeCountdown();

    void start();
    void tick();
    // Stops and releases the timer; the button keeps its state.
    void stop();
    bool isRunning() const { return timer_ != nullptr; }
    int countSeconds() const { return countSeconds_; }

private:
    std::weak_ptr<ui::Button> button_;
    Title countingTitle_;
    std::string sendTitle_;
    int countSeconds_ = 0;
    std::shared_ptr<os::Timer> timer_;
};
