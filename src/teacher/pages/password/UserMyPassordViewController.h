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

// The start-up login page's password recovery, page 1: the phone and the
// code the service texts to it. A checked code opens the new password page,
// which resets the password with the proof kept here.
class UserMyPassordViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    // Pushes the page; an all-digit phone is kept and shown in the phone input.
    static void openWithPhone(const std::shared_ptr<ui::ViewController>& from, const std::string& phone);
    std::string className() const override { return "UserMyPassordViewController"; }

    void getSmsVerifyCode();
    void jumptoNext();
    void startCountSeconds();
    void updateCountSeconds();
    void textFieldDidChanged(const os::Notification& notification);
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::string& phone() const { return phone_; }
    const std::string& userId() const { return userId_; }
    const std::string& userToken() const { return userToken_; }
    const std::shared_ptr<ui::TextField>& phoneInputView() const { return phoneInputView_; }
    const std::shared_ptr<ui::TextField>& identifyInputView() const { return identifyInputView_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    const std::shared_ptr<ui::Button>& nextBtton() const { return nextBtton_; }
    const std::shared_ptr<SmsCodeCountdown>& countdown() const;

protected:
    void viewDidLoad() override;

private:
    std::string phone_;
    std::string userId_;
    std::string userToken_;
    std::shared_ptr<ui::View> phoneView_;
    std::shared_ptr<ui::View> identifyView_;
    std::shared_ptr<ui::TextField> phoneInputView_;
    std::shared_ptr<ui::TextField> identifyInputView_;
    std::shared_ptr<ui::Button> submitButton_;
    std::shared_ptr<ui::Button> nextBtton_;
    std::shared_ptr<SmsCodeForm> form_;
    os::NotificationCenter::Token textObserver_;
};
