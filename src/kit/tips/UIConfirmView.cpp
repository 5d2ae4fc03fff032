#include "kit/tips/UIConfirmView.h"

#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"

namespace {

struct CurrentConfirm {
    std::shared_ptr<UIConfirmView> dialog;
};

std::shared_ptr<CurrentConfirm> current()
{
    return os::Environment::current().singleton<CurrentConfirm>();
}

} // namespace

UIConfirmView::UIConfirmView(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
    std::vector<std::string> otherButtonTitles)
    : AlertView(std::move(title), std::move(message), {}, std::move(cancelButtonTitle), std::move(otherButtonTitles))
{
}

std::shared_ptr<UIConfirmView> UIConfirmView::present(std::shared_ptr<UIConfirmView> dialog)
{
    std::weak_ptr<UIConfirmView> weak = dialog;
    dialog->setClickHandler([weak](ui::AlertView&, int index) {
        if (auto self = weak.lock())
            self->clickedButtonAtIndex(index);
    });
    current()->dialog = dialog;
    dialog->show();
    return dialog;
}

std::shared_ptr<UIConfirmView> UIConfirmView::showAlertWithTitle(const std::string& title,
    const std::string& okButtonText, const std::string& alertMessage, Callback onOKButtonClicked)
{
    auto dialog = std::make_shared<UIConfirmView>(title, alertMessage, okButtonText, std::vector<std::string> {});
    dialog->leftCallbackFunc_ = std::move(onOKButtonClicked);
    return present(std::move(dialog));
}

std::shared_ptr<UIConfirmView> UIConfirmView::showConfirmWithTitle(const std::string& title,
    const std::string& leftButtonText, const std::string& rightButtonText, const std::string& confirmMessage,
    Callback onLeftButtonClicked, Callback onRightButtonClicked)
{
    auto dialog = std::make_shared<UIConfirmView>(
        title, confirmMessage, leftButtonText, std::vector<std::string> { rightButtonText });
    dialog->leftCallbackFunc_ = std::move(onLeftButtonClicked);
    dialog->rightCallbackFunc_ = std::move(onRightButtonClicked);
    return present(std::move(dialog));
}

void UIConfirmView::hideConfirm()
{
    auto holder = current();
    auto dialog = std::move(holder->dialog);
    holder->dialog.reset();
    if (!dialog)
        return;
    dialog->leftCallbackFunc_ = nullptr;
    dialog->rightCallbackFunc_ = nullptr;
    dialog->dismissWithClickedButtonIndex(0, false);
}

std::shared_ptr<UIConfirmView> UIConfirmView::currentConfirm()
{
    return current()->dialog;
}

void UIConfirmView::clickedButtonAtIndex(int buttonIndex)
{
    // Keep this dialog alive and take its callback out first: the callback may
    // show the next dialog, which must stay current.
    auto self = os::sharedSelf(this);
    Callback callback = buttonIndex == 1 ? std::move(rightCallbackFunc_) : std::move(leftCallbackFunc_);
    leftCallbackFunc_ = nullptr;
    rightCallbackFunc_ = nullptr;
    auto holder = current();
    if (holder->dialog == self)
        holder->dialog.reset();
    if (callback)
        callback();
}
