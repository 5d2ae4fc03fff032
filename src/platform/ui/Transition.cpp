/*
 * Holds one closing step and runs it by timer, or early through settle.
 */
#include "Transition.h"

#include "View.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

namespace ui {

Transition::~Transition()
{
    // The scheduled lambda captures this, so it must not outlive the object. A pending step is
    // dropped here, not run.
    if (task_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(task_);
}

void Transition::start(bool animated, std::function<void()> finish)
{
    settle();
    finish_ = std::move(finish);
    if (!animated || !View::areAnimationsEnabled() || !os::Environment::exists()) {
        settle();
        return;
    }
    task_ = os::Environment::current().runLoop().schedule(kDuration, [this] {
        task_ = 0;
        settle();
    });
}

void Transition::settle()
{
    if (task_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(task_);
    task_ = 0;
    // Emptied before the call, so the step may itself start another transition.
    auto finish = std::move(finish_);
    finish_ = nullptr;
    if (finish)
        finish();
}

} // namespace ui
