#include "UIButton+ForbidMultiClick.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Application.h"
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
    // FIXME: compare with the application delegate's window once the app
    // utilities keep it; the key window is the main window until then.
    auto main = ui::Application::shared().keyWindow();
    if (!main || button.window() != main.get())
        return true;
    if (isClicking(button))
        return false;
    std::weak_ptr<ui::Responder> weak = button.weak_from_this();
    os::Environment::current().runLoop().schedule(kClickInterval, [weak] {
        if (auto b = std::static_pointer_cast<ui::Button>(weak.lock()); b && os::Environment::exists())
            activeButton(*b);
    });
    setIsClicking(button, true);
    return true;
}

void install()
{
    ui::Button::setTouchFilter(beginTrackingWithTouch);
}

} // namespace UIButtonForbidMultiClick
