#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class UserMyPassordViewController;

namespace ui {
class Button;
class View;
} // namespace ui

// The start-up login page's password recovery, page 2: the new password
// twice. The service resets it with the proof of the code page and answers
// a session, which the user then holds.
class ChangedPassowViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<ChangedPassowViewController> openChangedPassowViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& phone);
    std::string className() const override { return "ChangedPassowViewController"; }

    void submitPassword();
    void textFieldDidChanged(const os::Notification& notification);
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::string& phone() const { return phone_; }
    std::shared_ptr<UserMyPassordViewController> viewController() const { return viewController_.lock(); }
    void setViewController(const std::shared_ptr<UserMyPassordViewController>& page) { viewController_ = page; }
    const std::shared_ptr<ui::TextField>& newPasswordInputView() const { return newPasswordInputView_; }
    const std::shared_ptr<ui::TextField>& ensurePasswordInputView() const { return ensurePasswordInputView_; }
    const std::shared_ptr<ui::Button>& ensureBtton() const { return ensureBtton_; }

protected:
    void viewDidLoad() override;

private:
    std::string phone_;
    std::weak_ptr<UserMyPassordViewController> viewController_;
    std::shared_ptr<ui::View> newPasswordView_;
    std::shared_ptr<ui::View> ensurePasswordView_;
    std::shared_ptr<ui::TextField> newPasswordInputView_;
    std::shared_ptr<ui::TextField> ensurePasswordInputView_;
    std::shared_ptr<ui::Button> ensureBtton_;
    os::NotificationCenter::Token textObserver_;
};
