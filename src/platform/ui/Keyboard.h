#pragma once

#include "Geometry.h"
#include "View.h"

#include "platform/os/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class Responder;

// The user info of the keyboard notifications (a `KeyboardInfo` in the
// notification's `userInfo`): where the keyboard starts and ends, in screen
// coordinates, and how its slide is animated.
struct KeyboardInfo {
    Rect frameBegin;
    Rect frameEnd;
    double animationDuration = 0;
    AnimationCurve animationCurve = AnimationCurve::EaseInOut;
};

// The on-screen keyboard, 216 points high at the bottom of the screen.
//
// It follows the text inputs by their begin- and end-editing notifications
// (TextField, TextView): an input that begins editing shows it, the input
// that ends editing hides it. Other inputs may call `show` and `hide`
// themselves. `show` posts will-show at once and did-show after the slide.
// `hide` waits for the end of the current turn of the run loop, so moving the
// focus from one input to another posts will-show again and no will-hide;
// otherwise will-hide is posted then and did-hide after the slide. Windows
// create it, so it listens before any input can take the focus.
class Keyboard {
public:
    static constexpr const char* kWillShowNotification = "UIKeyboardWillShowNotification";
    static constexpr const char* kDidShowNotification = "UIKeyboardDidShowNotification";
    static constexpr const char* kWillHideNotification = "UIKeyboardWillHideNotification";
    static constexpr const char* kDidHideNotification = "UIKeyboardDidHideNotification";
    static constexpr double kAnimationDuration = 0.25;

    Keyboard();
    ~Keyboard();
    static Keyboard& shared();

    void show(Responder& input);
    void hide(Responder& input);

    bool isVisible() const { return visible_; }
    // The input the keyboard types into (nullptr when hidden).
    Responder* input() const;
    // Where the keyboard is when shown, and off screen below it when hidden.
    static Rect shownFrame();
    static Rect hiddenFrame();
    Rect frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

private:
    void post(const char* name, const KeyboardInfo& info);
    void finishHide();

    std::vector<os::NotificationCenter::Token> observers_;
    bool visible_ = false;
    std::weak_ptr<Responder> input_;
    std::uint64_t pendingHide_ = 0;
};

} // namespace ui
