/*
 * Finds the dialog that should answer a key by walking the front window's views depth first, the
 * last subview first.
 */
#include "KeyedDialog.h"

#include "Application.h"
#include "View.h"
#include "Window.h"

#include "platform/os/Environment.h"

namespace ui {

KeyedDialog* KeyedDialog::frontDialogIn(View& root)
{
    // A hidden or almost transparent view rules out everything inside it too.
    if (root.isHidden() || root.alpha() < 0.01)
        return nullptr;
    const auto& subviews = root.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto* dialog = frontDialogIn(**it))
            return dialog;
    }
    // Tested after the subviews, so a dialog nested in another one wins.
    auto* dialog = dynamic_cast<KeyedDialog*>(&root);
    return dialog && dialog->answersKeys() ? dialog : nullptr;
}

KeyedDialog* KeyedDialog::frontDialog()
{
    if (!os::Environment::exists())
        return nullptr;
    auto front = Application::shared().frontWindow();
    return front ? frontDialogIn(*front) : nullptr;
}

} // namespace ui
