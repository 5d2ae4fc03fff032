#pragma once

#include "platform/ui/AlertView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An alert dialog with one or two buttons whose taps run the callbacks given
// at creation: the first (cancel-role, left) button runs the left callback,
// the second (right) button the right one. The latest dialog is the current
// one, which `hideConfirm` dismisses from anywhere without running anything.
// Each dialog owns its callbacks: a tap on an older dialog runs only its own
// and leaves the current one alone.
class UIConfirmView : public ui::AlertView {
public:
    using Callback = std::function<void()>;

    UIConfirmView(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
        std::vector<std::string> otherButtonTitles);
    std::string className() const override { return "UIConfirmView"; }

    static std::shared_ptr<UIConfirmView> showAlertWithTitle(const std::string& title, const std::string& okButtonText,
        const std::string& alertMessage, Callback onOKButtonClicked);
    static std::shared_ptr<UIConfirmView> showConfirmWithTitle(const std::string& title,
        const std::string& leftButtonText, const std::string& rightButtonText, const std::string& confirmMessage,
        Callback onLeftButtonClicked, Callback onRightButtonClicked);
    // Dismisses the current dialog without running a callback.
    static void hideConfirm();
    // The current dialog, or nothing.
    static std::shared_ptr<UIConfirmView> currentConfirm();

    const Callback& leftCallbackFunc() const { return leftCallbackFunc_; }
    void setLeftCallbackFunc(Callback callback) { leftCallbackFunc_ = std::move(callback); }
    const Callback& rightCallbackFunc() const { return rightCallbackFunc_; }
    void setRightCallbackFunc(Callback callback) { rightCallbackFunc_ = std::move(callback); }

    // A button was tapped: index 1 runs the right callback, any other the left.
    void clickedButtonAtIndex(int buttonIndex);

private:
    static std::shared_ptr<UIConfirmView> present(std::shared_ptr<UIConfirmView> dialog);

    Callback leftCallbackFunc_;
    Callback rightCallbackFunc_;
};
