#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>

class RetrievePasswordViewController;

namespace ui {
class Button;
}

// Step 3 of the password recovery: the new password twice, sent with the
// proof of step 2. The user is not signed in; the login page comes back.
class RetrievePasswordStep3View : public ui::View, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<RetrievePasswordStep3View> create();
    std::string className() const override { return "RetrievePasswordStep3View"; }

    void setViewController(const std::shared_ptr<RetrievePasswordViewController>& page) { viewController_ = page; }
    void submitPassword();
    void textFieldDidChanged(const os::Notification& notification);
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& password1() const { return password1_; }
    const std::shared_ptr<ui::TextField>& password2() const { return password2_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }

private:
    void build();

    std::weak_ptr<RetrievePasswordViewController> viewController_;
    std::shared_ptr<ui::TextField> password1_;
    std::shared_ptr<ui::TextField> password2_;
    std::shared_ptr<ui::Button> submitButton_;
    os::NotificationCenter::Token textObserver_;
};
