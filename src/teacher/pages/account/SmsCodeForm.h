#pragma once

#include "SmsCodeCountdown.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class TextField;
class TextFieldDelegate;
class View;
} // namespace ui

// The send-and-check half of the account pages' phone and SMS-code forms.
// A send shows the wait tip, has the service text a code to the phone and,
// once it has, starts the resend countdown on the send button. A check asks
// the service whether the code fits the phone; when it does, the countdown
// stops and the reply's provisional user id and token are handed on. Every
// reply's message is shown. Replies are held weakly: a form that is gone
// hears nothing.
class SmsCodeForm : public std::enable_shared_from_this<SmsCodeForm> {
public:
    // Which code the service texts: one for a new account, or one proving a
    // known phone (password recovery).
    enum class Code { Register, Recover };
    using Verified = std::function<void(const std::string& userId, const std::string& userToken)>;

    static constexpr const char* kSendTitle = "发送验证码";
    // The counting title of the send button: "重新获取(59)".
    static std::string againTitle(int remaining);

    static std::shared_ptr<SmsCodeForm> create(Code code, std::string waitTip, std::weak_ptr<ui::Button> sendButton,
        SmsCodeCountdown::Title countingTitle = &SmsCodeForm::againTitle);
    SmsCodeForm(
        Code code, std::string waitTip, std::weak_ptr<ui::Button> sendButton, SmsCodeCountdown::Title countingTitle);

    // The two rows of the start-up login page's account pages, 1 apart from
    // y 10 on the page's width: the phone row with the orange "获取验证码"
    // button at its right end, then the code row.
    struct PhoneRows {
        std::shared_ptr<ui::View> phoneRow;
        std::shared_ptr<ui::TextField> phoneField;
        std::shared_ptr<ui::Button> codeButton;
        std::shared_ptr<ui::View> codeRow;
        std::shared_ptr<ui::TextField> codeField;
    };
    static PhoneRows phoneRows(
        double width, std::weak_ptr<ui::TextFieldDelegate> delegate, std::function<void()> onSend);
    // False, with `missingTip` shown, when the text is empty.
    static bool filled(const std::string& text, const char* missingTip);

    void send(const std::string& phone);
    void check(const std::string& phone, const std::string& code, Verified verified);

    const std::shared_ptr<SmsCodeCountdown>& countdown() const { return countdown_; }

private:
    Code code_;
    std::string waitTip_;
    std::shared_ptr<SmsCodeCountdown> countdown_;
};
