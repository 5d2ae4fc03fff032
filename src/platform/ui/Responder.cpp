/*
 * Tracks which object holds keyboard focus and hands unhandled touches along the chain. The focus
 * lives in the current Toolkit, not in the responders, so each read or change needs an existing
 * os::Environment. A focus change asks the old holder to resign before the new one is set.
 */
#include "Responder.h"

#include "Toolkit.h"

#include "platform/os/Environment.h"

namespace ui {

Responder::~Responder()
{
    // Clears the focus directly, since resignFirstResponder() may refuse and would no longer reach
    // a subclass's override from here.
    if (os::Environment::exists() && Toolkit::current().firstResponder() == this)
        Toolkit::current().setFirstResponder(nullptr);
}

Responder* Responder::currentFirstResponder()
{
    return os::Environment::exists() ? Toolkit::current().firstResponder() : nullptr;
}

bool Responder::isFirstResponder() const
{
    return currentFirstResponder() == this;
}

bool Responder::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || !os::Environment::exists())
        return false;
    if (Responder* current = currentFirstResponder()) {
        // A refusal leaves the focus with its present holder.
        if (!current->resignFirstResponder())
            return false;
    }
    Toolkit::current().setFirstResponder(this);
    return isFirstResponder();
}

bool Responder::resignFirstResponder()
{
    // Giving up a focus it does not hold counts as success.
    if (!isFirstResponder())
        return true;
    if (!canResignFirstResponder())
        return false;
    Toolkit::current().setFirstResponder(nullptr);
    return true;
}

void Responder::touchesBegan(const TouchList& touches, const Event& event)
{
    if (auto* next = nextResponder())
        next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchList& touches, const Event& event)
{
    if (auto* next = nextResponder())
        next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchList& touches, const Event& event)
{
    if (auto* next = nextResponder())
        next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchList& touches, const Event& event)
{
    if (auto* next = nextResponder())
        next->touchesCancelled(touches, event);
}

} // namespace ui
