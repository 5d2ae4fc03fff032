#pragma once

#include "Touch.h"

#include <memory>

namespace ui {

// An object in the chain that handles touches and keyboard focus. Unhandled
// touches travel to `nextResponder()` (a view's controller, then the superview).
class Responder : public std::enable_shared_from_this<Responder> {
public:
    virtual ~Responder();

    virtual Responder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Takes keyboard focus (after the current first responder agrees to resign).
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // The responder that has the focus in this environment, if any.
    static Responder* currentFirstResponder();

    virtual void touchesBegan(const TouchList& touches, const Event& event);
    virtual void touchesMoved(const TouchList& touches, const Event& event);
    virtual void touchesEnded(const TouchList& touches, const Event& event);
    virtual void touchesCancelled(const TouchList& touches, const Event& event);
};

} // namespace ui
