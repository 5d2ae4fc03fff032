#include "UIButton+ForbidMultiClick.h"

#include "kit/category/ControllerPresenter.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <map>
#include <memory>

namespace UIButtonForbidMultiClick {

namespace {

// The buttons locked now. An entry counts only while its button lives, so a
// new button at a reused address starts unlocked.
struct ClickLocks {
    std::map<const ui::Button*, std::weak_ptr<ui::Responder>> locked;
};

ClickLocks& locks()
{
    return *os::Environment::current().singleton<ClickLocks>();
}

} // namespace

bool isClicking(const ui::Button& button)
{
    auto& all = locks().locked;
    auto it = all.find(&button);
    if (it == all.end())
        return false;
    if (it->second.lock().get() != &button) {
        all.erase(it);
        return false;
    }
    return true;
}

void setIsClicking(const ui::Button& button, bool clicking)
{
    auto& all = locks().locked;
    if (clicking)
        all[&button] = const_cast<ui::Button&>(button).weak_from_this();
    else
        all.erase(&button);
}

void activeButton(const ui::Button& button)
{
    setIsClicking(button, false);
}

bool beginTrackingWithTouch(ui::Button& button)
{
    // Buttons of other windows (alerts, pop-ups) are not limited.
    auto main = ControllerPresenter::window();
    if (!main || button.window() != main.get())
        return true;
    if (isClicking(button))
        return false;
    os::Environment::current().runLoop().schedule(kClickInterval, os::bindWeak(&button, [](ui::Button& b) {
        if (os::Environment::exists())
            activeButton(b);
    }));
    setIsClicking(button, true);
    return true;
}

void install()
{
    ui::Button::setTouchFilter(beginTrackingWithTouch);
}

} // namespace UIButtonForbidMultiClick
