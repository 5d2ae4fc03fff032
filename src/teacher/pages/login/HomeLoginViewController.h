#pragma once

#include "platform/ui/TextField.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class DataResult;

namespace ui {
class Button;
class ImageView;
class ScrollView;
class TextField;
class View;
} // namespace ui

// The start-up login page the root page presents while nobody is logged in:
// a full-screen picture page without a navigation bar, with links to
// registration and password recovery. A login hands control back to the
// root page by closing the presentation.
class HomeLoginViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    // True when a user is logged in; otherwise an alert that only closes, and false.
    static bool checkLogin();

    void viewWillAppear(bool animated) override;

    void onLogin();
    void onRegister();
    void onRetrievePassword();
    void hideKeyboard();
    void setOffset(double offset);

    bool textFieldShouldReturn(ui::TextField& field) override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

    const std::shared_ptr<ui::TextField>& phoneField() const { return phoneField_; }
    const std::shared_ptr<ui::TextField>& passwordField() const { return passwordField_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

protected:
    void viewDidLoad() override;

private:
    void buildPage();
    void loginFinished(const std::string& phone, const std::string& password, const DataResult& reply);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::ImageView> phoneBox_;
    std::shared_ptr<ui::ImageView> passwordBox_;
    std::shared_ptr<ui::TextField> phoneField_;
    std::shared_ptr<ui::TextField> passwordField_;
    std::shared_ptr<ui::Button> loginButton_;
    std::shared_ptr<ui::Button> forgetButton_;
    std::shared_ptr<ui::Button> registerButton_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::ImageView> bottomImageView_;
};
