/*
 * Turns exclusive touch on as the button class's default and attaches plain callbacks to the
 * touch-up-inside event.
 */
#include "UIButton+ExclusiveTouch.h"

#include "platform/ui/Button.h"

namespace UIButtonExclusiveTouch {

void install()
{
    ui::Button::setExclusiveTouchByDefault(true);
}

void addTarget(ui::Button& button, std::function<void()> action)
{
    button.addTarget(ui::ControlEvent::TouchUpInside, std::move(action));
}

} // namespace UIButtonExclusiveTouch
