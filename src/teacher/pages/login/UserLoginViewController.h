#pragma once

#include "platform/ui/TextField.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class DataResult;

namespace ui {
class Button;
class TextField;
class View;
} // namespace ui

// The login page pushed by the login gate from inside the application. A
// login closes the presentation it is in; the user taps the guarded action
// again once the tab bar is back.
class UserLoginViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    // True when a user is logged in; otherwise an alert whose OK opens this
    // page from `from`, and false at once. Callers go on with their action only on true.
    static bool checkLogin(const std::shared_ptr<ui::ViewController>& from);

    void onLogin();
    void onRegister();
    void onRetrievePassword();

    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& phoneField() const { return phoneField_; }
    const std::shared_ptr<ui::TextField>& passwordField() const { return passwordField_; }

protected:
    void viewDidLoad() override;

private:
    void buildPage();
    void loginFinished(const std::string& phone, const std::string& password, const DataResult& reply);

    std::shared_ptr<ui::View> inputBox_;
    std::shared_ptr<ui::TextField> phoneField_;
    std::shared_ptr<ui::TextField> passwordField_;
    std::shared_ptr<ui::Button> loginButton_;
    std::shared_ptr<ui::Button> retrieveButton_;
};
