#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>

class UserRegisterViewController;

namespace ui {
class Button;
}

// Step 3 of the registration wizard: the password twice; the service saves
// it and answers the new user, who is then logged in.
class UserRegisterStep3View : public ui::View, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<UserRegisterStep3View> create();
    std::string className() const override { return "UserRegisterStep3View"; }

    void setViewController(const std::shared_ptr<UserRegisterViewController>& page) { viewController_ = page; }
    void submitPassword();
    void textFieldDidChanged(const os::Notification& notification);
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& passwordField() const { return passwordField_; }
    const std::shared_ptr<ui::TextField>& confirmField() const { return confirmField_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }

private:
    void build();

    std::weak_ptr<UserRegisterViewController> viewController_;
    std::shared_ptr<ui::TextField> passwordField_;
    std::shared_ptr<ui::TextField> confirmField_;
    std::shared_ptr<ui::Button> submitButton_;
    os::NotificationCenter::Token textObserver_;
};
