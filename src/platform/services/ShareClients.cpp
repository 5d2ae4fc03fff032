/*
 * Keeps each message it takes in a list and shows its title for a moment in the key window. Both
 * send methods show the receipt first and then store the message, and a refused WeChat message
 * leaves neither a receipt nor a record.
 */
#include "ShareClients.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace services {

ShareClients& ShareClients::shared()
{
    return *os::Environment::current().singleton<ShareClients>();
}

bool ShareClients::sendWeChat(WeChatMessage message)
{
    if (!weChatInstalled_)
        return false;
    const char* where = message.scene == WeChatScene::Session ? "微信" : "微信朋友圈";
    // The title is read before the message is moved into the list below.
    showReceipt(std::string("已发送到") + where + "：" + message.title);
    weChatMessages_.push_back(std::move(message));
    return true;
}

int ShareClients::sendToQZone(QQNews news)
{
    showReceipt("已发送到QQ空间：" + news.title);
    qZoneNews_.push_back(std::move(news));
    return kQQSendSuccess;
}

void ShareClients::showReceipt(const std::string& text)
{
    auto window = ui::Application::shared().keyWindow();
    // Without a key window only the receipt is skipped; the callers still record the message.
    if (!window)
        return;
    // A dark strip under the status bar, as an outside client's banner would be.
    auto label = ui::Label::create({ 10, 24, ui::Screen::kWidth - 20, 36 });
    label->setText(text);
    label->setFont(ui::Font::systemFont(13));
    label->setTextColor(ui::Color::white());
    label->setBackgroundColor(ui::Color::white(0, 0.75));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->layer().cornerRadius = 6;
    label->setClipsToBounds(true);
    // Touches on the strip go to the views beneath it.
    label->setUserInteractionEnabled(false);
    window->addSubview(label);
    // The timer holds the label weakly, so a label that went away with its window is not kept
    // alive for it.
    std::weak_ptr<ui::Label> weak = label;
    os::Environment::current().runLoop().schedule(kReceiptSeconds, [weak] {
        if (auto shown = weak.lock())
            shown->removeFromSuperview();
    });
}

} // namespace services
