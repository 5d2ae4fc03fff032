#include "SmsCodeCountdown.h"

#include "platform/os/Environment.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"

std::shared_ptr<SmsCodeCountdown> SmsCodeCountdown::create(
    std::weak_ptr<ui::Button> button, Title countingTitle, std::string sendTitle)
{
    return std::make_shared<SmsCodeCountdown>(std::move(button), std::move(countingTitle), std::move(sendTitle));
}

SmsCodeCountdown::SmsCodeCountdown(std::weak_ptr<ui::Button> button, Title countingTitle, std::string sendTitle)
    : button_(std::move(button))
    , countingTitle_(std::move(countingTitle))
    , sendTitle_(std::move(sendTitle))
{
}

SmsCodeCountdown::~SmsCodeCountdown()
{
    stop();
}

void SmsCodeCountdown::start()
{
    countSeconds_ = 0;
    stop();
    tick();
    auto weak = os::weakSelf(this);
    timer_ = os::Timer::scheduledTimer(os::Environment::current().runLoop(), 1.0, true, [weak](os::Timer& timer) {
        if (auto self = weak.lock())
            self->tick();
        else
            timer.invalidate();
    });
    // Keeps the timer alive through its own first tick, which may stop it.
    auto timer = timer_;
    timer->fire();
}

void SmsCodeCountdown::tick()
{
    auto button = button_.lock();
    if (countSeconds_ < kSeconds) {
        if (button) {
            button->setEnabled(false);
            button->setTitle(countingTitle_(kSeconds - countSeconds_));
        }
    } else {
        stop();
        if (button) {
            button->setEnabled(true);
            button->setTitle(sendTitle_);
        }
    }
    ++countSeconds_;
}

void SmsCodeCountdown::stop()
{
    if (!timer_)
        return;
    timer_->invalidate();
    timer_.reset();
}
