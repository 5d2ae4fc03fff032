#include "kit/tips/Tips.h"

#include "kit/constant/AppGlobals.h"
#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/CommonHud.h"
#include "kit/tips/UIConfirmView.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

void Tips::showTips(const std::string& text)
{
    showTips(text, true, 0);
}

void Tips::showTipsAutoHidden(const std::string& text)
{
    showTips(text, false, APP_UI_TIPS_DISPLAY_SECONDS());
}

void Tips::delayShowTipsAutoHidden(const std::string& text)
{
    os::Environment::current().runLoop().schedule(0.2, [text] { showTipsAutoHidden(text); });
}

void Tips::showTips(const std::string& text, double hiddenAfterSeconds)
{
    showTips(text, false, hiddenAfterSeconds);
}

void Tips::showTips(const std::string& text, bool showIndicator)
{
    showTips(text, showIndicator, 0);
}

void Tips::showTips(const std::string& text, bool showIndicator, double hiddenAfterSeconds)
{
    if (text.empty()) {
        hiddenTips();
        return;
    }
    CommonHud::showTips(text, showIndicator, hiddenAfterSeconds);
}

void Tips::showDefaultTips(const DataResult& result)
{
    if (result.hasError())
        showAlert(result.message());
    else
        showTipsAutoHidden(result.message());
}

void Tips::hiddenTips()
{
    CommonHud::hiddenTips();
}

void Tips::hiddenAllTips()
{
    hiddenTips();
    UIConfirmView::hideConfirm();
}

std::shared_ptr<UIConfirmView> Tips::showAlert(const std::string& text)
{
    return showAlert(text, nullptr);
}

std::shared_ptr<UIConfirmView> Tips::showAlert(const std::string& text, Callback onOK)
{
    hiddenTips();
    if (text.empty())
        return nullptr;
    return UIConfirmView::showAlertWithTitle("", LibStrings::get_common_text_ok(), text, std::move(onOK));
}

std::shared_ptr<UIConfirmView> Tips::showConfirm(const std::string& text, Callback onOK)
{
    return showConfirm(text, std::move(onOK), nullptr);
}

std::shared_ptr<UIConfirmView> Tips::showConfirm(const std::string& text, Callback onOK, Callback onCancel)
{
    return showConfirm(text, LibStrings::get_common_text_ok(), LibStrings::get_common_text_cancel(), std::move(onOK),
        std::move(onCancel));
}

std::shared_ptr<UIConfirmView> Tips::showConfirm(const std::string& text, const std::string& okTitle,
    const std::string& cancelTitle, Callback onOK, Callback onCancel)
{
    auto dialog = UIConfirmView::showConfirmWithTitle(
        LibStrings::get_common_text_confirm_title(), okTitle, cancelTitle, text, std::move(onOK), std::move(onCancel));
    // The confirming button stands on the left: Return presses it, Escape the right one.
    dialog->setKeyButtons(0, 1);
    return dialog;
}
