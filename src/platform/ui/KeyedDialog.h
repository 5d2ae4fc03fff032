#pragma once

namespace ui {

class View;

// A dialog that answers the desktop's Return and Escape keys: Return presses
// its default button, Escape its cancel button. Alerts, action sheets, alert
// pages and the app's own dialogs take part; the front-most one shown answers.
class KeyedDialog {
public:
    virtual ~KeyedDialog() = default;
    // False when the dialog has no such button (the key does nothing).
    virtual bool pressDefaultButton() = 0;
    virtual bool pressCancelButton() = 0;
    // Whether it answers keys now (a wait that has ended does not).
    virtual bool answersKeys() const { return true; }

    // The dialog the user sees in front of everything in `root` (its subviews
    // from the front, the dialog's own view answering), or nullptr.
    static KeyedDialog* frontDialogIn(View& root);
    // The front dialog of the front window, or nullptr.
    static KeyedDialog* frontDialog();
};

} // namespace ui
