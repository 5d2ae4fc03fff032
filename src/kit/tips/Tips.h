#pragma once

#include <functional>
#include <memory>
#include <string>

class DataResult;
class UIConfirmView;

// The one way pages give feedback: tips on the shared HUD of the front-most
// window, alerts and confirmations. A new tip takes over the box at once;
// an empty text hides the tips.
class Tips {
public:
    using Callback = std::function<void()>;

    // A busy tip with a spinner; stays until hidden or replaced.
    static void showTips(const std::string& text);
    // A text tip, hidden after APP_UI_TIPS_DISPLAY_SECONDS.
    static void showTipsAutoHidden(const std::string& text);
    // `showTipsAutoHidden` 0.2 s later.
    static void delayShowTipsAutoHidden(const std::string& text);
    static void showTips(const std::string& text, double hiddenAfterSeconds);
    static void showTips(const std::string& text, bool showIndicator);
    // The general form: an empty text hides the tips; seconds <= 0 arm no timer.
    static void showTips(const std::string& text, bool showIndicator, double hiddenAfterSeconds);
    // An alert with the reply's message when it has an error, else a text tip.
    static void showDefaultTips(const DataResult& result);
    // Removes the tips at once.
    static void hiddenTips();
    // Removes the tips and the current dialog, running no callback.
    static void hiddenAllTips();

    static std::shared_ptr<UIConfirmView> showAlert(const std::string& text);
    // Hides the tips; for a non-empty text shows a one-button dialog.
    static std::shared_ptr<UIConfirmView> showAlert(const std::string& text, Callback onOK);
    static std::shared_ptr<UIConfirmView> showConfirm(const std::string& text, Callback onOK);
    // "OK" on the left runs `onOK`, "Cancel" on the right runs `onCancel`.
    static std::shared_ptr<UIConfirmView> showConfirm(const std::string& text, Callback onOK, Callback onCancel);
    static std::shared_ptr<UIConfirmView> showConfirm(const std::string& text, const std::string& okTitle,
        const std::string& cancelTitle, Callback onOK, Callback onCancel);
};
