#include "Keyboard.h"

#include "Application.h"
#include "Responder.h"
#include "Screen.h"
#include "TextInputTraits.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"

namespace ui {

Keyboard::Keyboard()
{
    auto& centre = os::Environment::current().notificationCenter();
    auto begin = [](const os::Notification&) {
        if (auto* input = Responder::currentFirstResponder())
            Keyboard::shared().show(*input);
    };
    // The input that ended editing has already resigned; whichever input
    // the keyboard types into goes.
    auto end = [](const os::Notification&) {
        auto& keyboard = Keyboard::shared();
        if (auto* input = keyboard.input(); input && !input->isFirstResponder())
            keyboard.hide(*input);
    };
    for (const char* name : { kTextFieldTextDidBeginEditingNotification, kTextViewTextDidBeginEditingNotification })
        observers_.push_back(centre.addObserver(name, nullptr, begin));
    for (const char* name : { kTextFieldTextDidEndEditingNotification, kTextViewTextDidEndEditingNotification })
        observers_.push_back(centre.addObserver(name, nullptr, end));
}

Keyboard::~Keyboard()
{
    if (pendingHide_ && os::Environment::exists())
        os::Environment::current().runLoop().cancel(pendingHide_);
}

Keyboard& Keyboard::shared()
{
    return *os::Environment::current().singleton<Keyboard>();
}

Rect Keyboard::shownFrame()
{
    return { 0, Screen::kHeight - Screen::kKeyboardHeight, Screen::kWidth, Screen::kKeyboardHeight };
}

Rect Keyboard::hiddenFrame()
{
    return { 0, Screen::kHeight, Screen::kWidth, Screen::kKeyboardHeight };
}

Responder* Keyboard::input() const
{
    if (!visible_)
        return nullptr;
    auto in = input_.lock();
    return in.get();
}

void Keyboard::post(const char* name, const KeyboardInfo& info)
{
    os::Environment::current().notificationCenter().post(name, nullptr, {}, info);
}

void Keyboard::show(Responder& input)
{
    auto& loop = os::Environment::current().runLoop();
    if (pendingHide_) {
        loop.cancel(pendingHide_);
        pendingHide_ = 0;
    }
    KeyboardInfo info { visible_ ? shownFrame() : hiddenFrame(), shownFrame(), kAnimationDuration };
    visible_ = true;
    input_ = input.weak_from_this();
    post(kWillShowNotification, info);
    Application::shared().setNeedsDisplay();
    loop.schedule(kAnimationDuration, [info] {
        if (os::Environment::exists() && Keyboard::shared().isVisible())
            Keyboard::shared().post(kDidShowNotification, info);
    });
}

void Keyboard::hide(Responder& input)
{
    if (!visible_ || pendingHide_)
        return;
    auto current = input_.lock();
    if (current && current.get() != &input)
        return;
    pendingHide_ = os::Environment::current().runLoop().post([] {
        if (os::Environment::exists())
            Keyboard::shared().finishHide();
    });
}

void Keyboard::finishHide()
{
    pendingHide_ = 0;
    if (!visible_)
        return;
    visible_ = false;
    input_.reset();
    KeyboardInfo info { shownFrame(), hiddenFrame(), kAnimationDuration };
    post(kWillHideNotification, info);
    Application::shared().setNeedsDisplay();
    os::Environment::current().runLoop().schedule(kAnimationDuration, [info] {
        if (os::Environment::exists() && !Keyboard::shared().isVisible())
            Keyboard::shared().post(kDidHideNotification, info);
    });
}

} // namespace ui
