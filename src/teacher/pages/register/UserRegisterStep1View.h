#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>

class CommonAgreementView;
class UserRegisterViewController;

namespace ui {
class Button;
}

// Step 1 of the registration wizard: the phone, the agreement line and the
// button that has the service text a code to the phone.
class UserRegisterStep1View : public ui::View, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<UserRegisterStep1View> create();
    std::string className() const override { return "UserRegisterStep1View"; }

    void setViewController(const std::shared_ptr<UserRegisterViewController>& page) { viewController_ = page; }
    void onSendRegisterCode();
    void textFieldDidChanged(const os::Notification& notification);
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& phoneField() const { return phoneField_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<CommonAgreementView>& agreementView() const { return agreementView_; }

private:
    void build();

    std::weak_ptr<UserRegisterViewController> viewController_;
    std::shared_ptr<ui::TextField> phoneField_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<CommonAgreementView> agreementView_;
    os::NotificationCenter::Token textObserver_;
};
