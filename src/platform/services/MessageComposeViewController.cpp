/*
 * Builds a compose page in code and reports how it ended. viewDidLoad lays out the bar with its
 * title and two buttons, a caption and the body label. Either button leads to finish, which
 * settles the outcome with ShareClients and hands it to the delegate. The text lives in body_, so
 * it can be set before or after the view loads. The delegate is held weakly, so something else
 * must keep it alive until a button is tapped.
 */
#include "MessageComposeViewController.h"

#include "ShareClients.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace services {

std::shared_ptr<MessageComposeViewController> MessageComposeViewController::create()
{
    return std::make_shared<MessageComposeViewController>();
}

bool MessageComposeViewController::canSendText()
{
    return ShareClients::shared().canSendText();
}

void MessageComposeViewController::setBody(std::string body)
{
    // Kept even while there is no label yet; viewDidLoad copies it into the label later.
    body_ = std::move(body);
    if (bodyLabel_)
        bodyLabel_->setText(body_);
}

void MessageComposeViewController::viewDidLoad()
{
    const double width = ui::Screen::kWidth;
    auto root = view();
    root->setBackgroundColor(ui::Color::white());

    auto bar = ui::View::create({ 0, 0, width, 64 });
    bar->setBackgroundColor(ui::Color::hex(0xF7F7F7));
    root->addSubview(bar);
    // The title starts at 80 and ends 80 short of the right edge, clear of the buttons, which
    // reach in to 68 on either side.
    auto title = ui::Label::create({ 80, 20, width - 160, 44 });
    title->setText("新信息");
    title->setFont(ui::Font::boldSystemFont(17));
    title->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(title);

    // The controller owns the buttons, so a strong capture in their actions would form a cycle and
    // keep the page alive.
    auto weak = os::weakSelf(this);
    auto button = [&](const char* text, ui::Rect frame, MessageComposeResult result) {
        auto b = ui::Button::create(ui::ButtonType::Custom, frame);
        b->setTitle(std::string(text));
        b->setTitleColor(ui::Color::hex(0x007AFF));
        b->titleLabel().setFont(ui::Font::systemFont(16));
        b->addTarget(ui::ControlEvent::TouchUpInside, [weak, result] {
            if (auto self = weak.lock())
                self->finish(result);
        });
        bar->addSubview(b);
        return b;
    };
    cancel_ = button("取消", { 8, 20, 60, 44 }, MessageComposeResult::Cancelled);
    send_ = button("发送", { width - 68, 20, 60, 44 }, MessageComposeResult::Sent);

    auto to = ui::Label::create({ 15, 64, width - 30, 40 });
    to->setText("收件人：");
    to->setFont(ui::Font::systemFont(15));
    to->setTextColor(ui::Color::gray());
    root->addSubview(to);

    bodyLabel_ = ui::Label::create({ 15, 114, width - 30, 200 });
    bodyLabel_->setNumberOfLines(0);
    bodyLabel_->setFont(ui::Font::systemFont(15));
    bodyLabel_->setText(body_);
    root->addSubview(bodyLabel_);
}

void MessageComposeViewController::finish(MessageComposeResult result)
{
    auto& clients = ShareClients::shared();
    // A failure rewrites the result and records nothing, so the delegate is told Sent only for a
    // message that was recorded.
    if (result == MessageComposeResult::Sent) {
        if (clients.textSendingFails())
            result = MessageComposeResult::Failed;
        else
            clients.recordTextMessage(body_);
    }
    if (auto delegate = delegate_.lock())
        delegate->didFinishWithResult(*this, result);
}

} // namespace services
