#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class SmsCodeCountdown;
class SmsCodeForm;

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// Page 1 of the start-up login page's registration: the phone and the code
// the service texts to it. A checked code opens the identity choice.
class UserMyRegisterViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    std::string className() const override { return "UserMyRegisterViewController"; }

    void ongetRegisterCode();
    void registerLogin();
    void jumpToH5();
    void startCountSeconds();
    void updateCountSeconds();
    void textFieldDidChanged(const os::Notification& notification);
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::string& phone() const { return phone_; }
    const std::shared_ptr<ui::TextField>& phoneField() const { return phoneField_; }
    const std::shared_ptr<ui::TextField>& codeField() const { return codeField_; }
    const std::shared_ptr<ui::Button>& codeButton() const { return codeButton_; }
    const std::shared_ptr<ui::Button>& registerButton() const { return registerButton_; }
    const std::shared_ptr<ui::Button>& agreementButton() const { return agreementButton_; }
    const std::shared_ptr<SmsCodeCountdown>& countdown() const;

protected:
    void viewDidLoad() override;

private:
    std::string phone_;
    std::shared_ptr<ui::View> phoneRow_;
    std::shared_ptr<ui::View> codeRow_;
    std::shared_ptr<ui::TextField> phoneField_;
    std::shared_ptr<ui::TextField> codeField_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::Button> registerButton_;
    std::shared_ptr<ui::Label> agreementNote_;
    std::shared_ptr<ui::Button> agreementButton_;
    std::shared_ptr<SmsCodeForm> form_;
    os::NotificationCenter::Token textObserver_;
};
