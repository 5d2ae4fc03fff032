#pragma once

#include "Geometry.h"
#include "View.h"

#include "platform/os/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class KeyboardPanel;
class Responder;
class Window;

// The user info of the keyboard notifications (a `KeyboardInfo` in the
// notification's `userInfo`): where the keyboard starts and ends, in screen
// coordinates, and how its slide is animated.
struct KeyboardInfo {
    Rect frameBegin;
    Rect frameEnd;
    double animationDuration = 0;
    AnimationCurve animationCurve = AnimationCurve::EaseInOut;
};

// The keyboard of a desktop, where a physical keyboard types.
//
// It follows the text inputs by their begin- and end-editing notifications
// (TextField, TextView): an input that begins editing shows it, the input
// that ends editing hides it. Other inputs may call `show` and `hide`
// themselves. `show` posts will-show at once and did-show after the slide.
// `hide` waits for the end of the current turn of the run loop, so moving the
// focus from one input to another posts will-show again and no will-hide;
// otherwise will-hide is posted then and did-hide after the slide. Windows
// create it, so it listens before any input can take the focus.
//
// Nothing is drawn for the keys: the panel at the bottom of the input's
// window holds only what the input asks for, its accessory view over its
// input view (a date picker instead of the keys). The notifications carry the
// panel's frame: as high as that content, and 0 high at the bottom edge of
// the screen for a plain input, so pages that lift their content above the
// keyboard leave it where it is.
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
    // Where the panel is when shown, and off screen below it when hidden.
    Rect shownFrame() const;
    Rect hiddenFrame() const;
    Rect frame() const { return visible_ ? shownFrame() : hiddenFrame(); }
    // The panel (in a window only while it has something to show).
    const std::shared_ptr<KeyboardPanel>& panel() const { return panel_; }

    // The desktop's keys that are no typing.
    // Tab and shift-tab: the focus moves to the next (previous) text input of
    // the window in reading order, from the last round to the first; false
    // when there is none to take it.
    bool focusNextInput(bool backward = false);
    // Escape: the focused input ends editing.
    void dismiss();
    // Up and down arrows: a picker shown as the input view turns its column by
    // `rows`; left and right arrows choose the column. False when no picker is shown.
    bool turnPicker(int rows);
    bool moveToPickerColumn(int delta);

    // Keeps the panel above views added to its window later (masks, tips).
    void windowDidAddSubview(Window& window, View& added);

private:
    void post(const char* name, const KeyboardInfo& info);
    void finishHide();
    void placePanel(Responder& input);
    void reload(const os::Notification& notification);

    std::vector<os::NotificationCenter::Token> observers_;
    bool visible_ = false;
    std::weak_ptr<Responder> input_;
    std::uint64_t pendingHide_ = 0;
    std::shared_ptr<KeyboardPanel> panel_;
    double height_ = 0;
};

} // namespace ui
