#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

namespace services {

class MessageComposeViewController;

enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposeViewControllerDelegate {
public:
    virtual ~MessageComposeViewControllerDelegate() = default;
    virtual void didFinishWithResult(MessageComposeViewController&, MessageComposeResult result) = 0;
};

// The system's text-message composer. The desktop cannot send a text
// message: the page shows the body and its recipients, and "发送" keeps the
// message with `ShareClients` (or fails when the stand-in is told to), then
// tells the delegate; "取消" tells it the message was cancelled. The page
// does not dismiss itself.
class MessageComposeViewController : public ui::ViewController {
public:
    static std::shared_ptr<MessageComposeViewController> create();
    std::string className() const override { return "MessageComposeViewController"; }

    // Whether this device can send text messages (the stand-in's setting).
    static bool canSendText();

    void setMessageComposeDelegate(std::weak_ptr<MessageComposeViewControllerDelegate> delegate)
    {
        delegate_ = std::move(delegate);
    }
    void setBody(std::string body);
    const std::string& body() const { return body_; }
    void setRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
    const std::vector<std::string>& recipients() const { return recipients_; }

    // The buttons of the page (tests tap them).
    std::shared_ptr<ui::Button> sendButton() const { return send_; }
    std::shared_ptr<ui::Button> cancelButton() const { return cancel_; }

protected:
    void viewDidLoad() override;

private:
    void finish(MessageComposeResult result);

    std::weak_ptr<MessageComposeViewControllerDelegate> delegate_;
    std::string body_;
    std::vector<std::string> recipients_;
    std::shared_ptr<ui::Label> bodyLabel_;
    std::shared_ptr<ui::Button> send_;
    std::shared_ptr<ui::Button> cancel_;
};

} // namespace services
