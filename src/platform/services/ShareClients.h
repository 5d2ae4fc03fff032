#pragma once

#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {

// The outside clients content is shared through: the WeChat link (chat and
// Moments web-page messages) and the QQ link (news to QQ zone). The desktop
// has neither, so this stand-in keeps every message exactly as it would have
// been handed over, shows a short receipt of it in the key window and answers
// as an installed client would. WeChat is not installed unless a test says
// so: the desktop has no WeChat, and a receipt of a message nobody received
// would tell the user something that did not happen. One per environment; it
// never contacts the network.
class ShareClients {
public:
    enum class WeChatScene { Session = 0, Timeline = 1 };

    // A web-page message to WeChat.
    struct WeChatMessage {
        std::string appId;
        WeChatScene scene = WeChatScene::Session;
        bool textOnly = false;
        std::string title;
        std::string description;
        ui::ImagePtr thumbnail;
        std::string webpageUrl;
    };

    // A news object to QQ zone; the preview picture travels as an address.
    struct QQNews {
        std::string url;
        std::string title;
        std::string description;
        std::string previewImageURL;
        int controlFlag = 0;
    };

    // What the QQ link answers for a send it took.
    static constexpr int kQQSendSuccess = 0;

    static ShareClients& shared();

    // --- WeChat
    void registerWeChatApp(const std::string& appId) { weChatAppIds_.push_back(appId); }
    const std::vector<std::string>& registeredWeChatAppIds() const { return weChatAppIds_; }
    // Whether an installed WeChat can take shared content.
    bool isWeChatSupportingShare() const { return weChatInstalled_ && weChatSupportsShare_; }
    bool isWeChatInstalled() const { return weChatInstalled_; }
    void setWeChatInstalled(bool installed) { weChatInstalled_ = installed; }
    void setWeChatSupportsShare(bool supports) { weChatSupportsShare_ = supports; }
    // Hands the message over; false when no WeChat could take it.
    bool sendWeChat(WeChatMessage message);
    const std::vector<WeChatMessage>& weChatMessages() const { return weChatMessages_; }

    // --- QQ
    // Sends to QQ zone and answers the link's code (`kQQSendSuccess` when taken).
    int sendToQZone(QQNews news);
    const std::vector<QQNews>& qZoneNews() const { return qZoneNews_; }

    // --- SMS (the composer is MessageComposeViewController)
    bool canSendText() const { return canSendText_; }
    void setCanSendText(bool can) { canSendText_ = can; }
    // When set, the composer's send reports a failure instead.
    void setTextSendingFails(bool fails) { textSendingFails_ = fails; }
    bool textSendingFails() const { return textSendingFails_; }
    void recordTextMessage(std::string body) { textMessages_.push_back(std::move(body)); }
    const std::vector<std::string>& textMessages() const { return textMessages_; }

    // How long a receipt stays in the window.
    static constexpr double kReceiptSeconds = 2.0;

private:
    void showReceipt(const std::string& text);

    std::vector<std::string> weChatAppIds_;
    bool weChatInstalled_ = false;
    bool weChatSupportsShare_ = true;
    std::vector<WeChatMessage> weChatMessages_;
    std::vector<QQNews> qZoneNews_;
    bool canSendText_ = true;
    bool textSendingFails_ = false;
    std::vector<std::string> textMessages_;
};

} // namespace services
