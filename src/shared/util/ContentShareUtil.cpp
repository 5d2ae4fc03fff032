#include "ContentShareUtil.h"

#include "EditionPages.h"
#include "UserInfo.h"

#include "kit/app/AppUtil.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/db/DataDbType.h"
#include "kit/net/DataSilentConnection.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/ShareClients.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiShare.h"
#include "shared/image/ImageShare.h"
#include "shared/util/ShareView.h"

#include <any>

namespace {

constexpr const char* kShareBusyTip = "处理中,请稍等...";

os::Log& shareLog()
{
    return os::Environment::current().log();
}

// Only network addresses are fetched for a thumbnail.
bool isThumbnailAddress(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

ContentShareUtil::ContentShareUtil()
    : shareData_(DataItem::create())
{
    registerForKeyboardNotifications();
}

ContentShareUtil::~ContentShareUtil() = default;

std::shared_ptr<ContentShareUtil> ContentShareUtil::sharedContentShareUtil()
{
    return os::Environment::current().singleton<ContentShareUtil>();
}

std::shared_ptr<ContentShareUtil> ContentShareUtil::shareData(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record)
{
    return shareDataShowShareORV(from, record, false);
}

std::shared_ptr<ContentShareUtil> ContentShareUtil::shareDataShowShareORV(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record, bool showShareORV)
{
    return sharedContentShareUtil()->openSheet(from, record, showShareORV);
}

std::shared_ptr<ContentShareUtil> ContentShareUtil::openSheet(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record, bool showShareORV)
{
    if (isShareNow_)
        return nullptr;
    isShareNow_ = true;
    from_ = from;
    takeRecord(record);
    auto sheet = ShareView::create();
    sheet->setDelegate(shared_from_this());
    sheet->setShowShareORV(showShareORV);
    sheet->show();
    if (!sheet->isShowing())
        isShareNow_ = false;
    return shared_from_this();
}

std::shared_ptr<ContentShareUtil> ContentShareUtil::shareDataWithShareType(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record, std::int32_t shareType)
{
    auto self = sharedContentShareUtil();
    if (self->isShareNow_)
        return nullptr;
    self->from_ = from;
    self->takeRecord(record);
    self->shareType_ = shareType;
    // The in-app task is reached only through the sheet.
    if (shareType != 3)
        self->dispatch(shareType);
    return self;
}

void ContentShareUtil::takeRecord(const DataItemPtr& record)
{
    shareData_->clear();
    if (record)
        shareData_->append(record);
}

bool ContentShareUtil::isWeChatSupportingShare()
{
    return services::ShareClients::shared().isWeChatSupportingShare();
}

bool ContentShareUtil::checkShareType(std::int32_t shareType)
{
    switch (shareType) {
    case 1:
    case 5:
        if (isWeChatSupportingShare())
            return true;
        Tips::showTipsAutoHidden("请先安装微信客户端");
        return false;
    case 4:
        return true;
    case 2:
        if (services::MessageComposeViewController::canSendText())
            return true;
        Tips::showTipsAutoHidden("你的设备不支持发送短信");
        return false;
    default:
        return false;
    }
}

std::string ContentShareUtil::weixinAppId()
{
    const auto& settings = AppSettings::current();
    return UserInfo::isProviderApp() ? settings.wechatAppId : settings.parentWechatAppId;
}

void ContentShareUtil::shareView(ShareView&, std::int32_t shareType)
{
    shareType_ = shareType;
    isShareNow_ = false;
    dispatch(shareType);
}

void ContentShareUtil::dispatch(std::int32_t shareType)
{
    switch (shareType) {
    case 1:
    case 5:
        shareWeixin();
        break;
    case 2:
        shareSms();
        break;
    case 3:
        shareORV();
        break;
    case 4:
        shareQZone();
        break;
    default:
        break;
    }
}

void ContentShareUtil::shareWeixin()
{
    const std::string url = NSStringMisc::trim(shareData_->getString("shareIconUrl"));
    Tips::showTips(kShareBusyTip);
    if (url.empty()) {
        shareWeixinWithImage(nullptr);
        return;
    }
    const std::string key = NSStringMisc::md5(url).value_or(std::string());
    auto store = DataDbType::cacheType(kThumbnailStore);
    if (auto bytes = store->getBinData(key)) {
        if (auto image = ui::Image::decode(std::string(bytes->begin(), bytes->end()))) {
            shareWeixinWithImage(image);
            return;
        }
    }
    if (!isThumbnailAddress(url)) {
        shareWeixinWithImage(nullptr);
        return;
    }
    if (thumbnailRequest_)
        thumbnailRequest_->stopLoading();
    thumbnailRequest_ = DataSilentConnection::getURL(
        url, os::bindWeak(this, [key](ContentShareUtil& self, const auto&, const std::string& body) {
            self.thumbnailRequest_.reset();
            ui::ImagePtr image;
            if (!body.empty()) {
                image = ui::Image::decode(body);
                if (image)
                    DataDbType::cacheType(kThumbnailStore)->setBinData(DataBytes(body.begin(), body.end()), key);
            }
            self.shareWeixinWithImage(image);
        }));
    thumbnailRequest_->setErrorCallBack(os::bindWeak(this, [](ContentShareUtil& self, const auto&, const HttpError&) {
        self.thumbnailRequest_.reset();
        self.shareWeixinWithImage(nullptr);
    }));
}

void ContentShareUtil::shareWeixinWithImage(const ui::ImagePtr& image)
{
    Tips::hiddenTips();
    auto thumbnail = image ? image : ImageShare::share_app_logo();
    if (!thumbnail) {
        Tips::showTipsAutoHidden("分享失败");
        return;
    }
    auto& clients = services::ShareClients::shared();
    clients.registerWeChatApp(weixinAppId());
    services::ShareClients::WeChatMessage message;
    message.appId = weixinAppId();
    message.scene = shareType_ == 1 ? services::ShareClients::WeChatScene::Session
                                    : services::ShareClients::WeChatScene::Timeline;
    message.textOnly = false;
    message.title = shareData_->getString("shareSubject");
    message.description = shareData_->getString("shareContent");
    message.thumbnail = thumbnail;
    message.webpageUrl = shareData_->getString("shareUrl");
    if (message.webpageUrl.empty())
        message.webpageUrl = AppSettings::current().webHost;
    clients.sendWeChat(std::move(message));
}

void ContentShareUtil::shareQZone()
{
    services::ShareClients::QQNews news;
    news.url = shareData_->getString("shareUrl");
    news.title = shareData_->getString("shareSubject");
    news.description = shareData_->getString("shareContent");
    news.previewImageURL = shareData_->getString("shareIconUrl");
    news.controlFlag = 1;
    const int code = services::ShareClients::shared().sendToQZone(std::move(news));
    shareLog().info("SendReqToQZone return = " + std::to_string(code));
}

void ContentShareUtil::shareSms()
{
    auto from = from_.lock();
    auto* navigation = from ? from->navigationController() : nullptr;
    if (!navigation)
        return;
    composer_ = services::MessageComposeViewController::create();
    composerAnswered_ = false;
    composer_->setMessageComposeDelegate(shared_from_this());
    composer_->setBody(shareData_->getString("shareContent"));
    navigation->presentViewController(composer_, true);
}

void ContentShareUtil::didFinishWithResult(
    services::MessageComposeViewController& controller, services::MessageComposeResult result)
{
    if (composerAnswered_ || &controller != composer_.get())
        return;
    composerAnswered_ = true;
    if (result == services::MessageComposeResult::Sent)
        Tips::showTipsAutoHidden("短信分享成功");
    else if (result == services::MessageComposeResult::Failed)
        Tips::showTipsAutoHidden("短信分享失败");
    auto keep = composer_;
    composer_.reset();
    keep->dismissViewController(true);
}

void ContentShareUtil::shareORV()
{
    // Each open task form takes its own copy: the next share empties the record.
    auto& centre = os::Environment::current().notificationCenter();
    centre.post(kEducationTaskSuccessNotify, nullptr, std::any(shareData_->copy()));
    EditionPages::links().openTaskForm(from_.lock(), shareData_->copy());
}

void ContentShareUtil::inviteUser(const std::shared_ptr<ui::ViewController>& from, std::int32_t type,
    const std::string& phone, const std::string& nickName, const std::string& objectId)
{
    std::weak_ptr<ContentShareUtil> weak = sharedContentShareUtil();
    weak.lock()->from_ = from;
    ApiShare::inviteUser(type, phone, nickName, objectId, [weak](const auto&, const DataResultPtr& result) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!result || result->hasError()) {
            Tips::showTipsAutoHidden(result ? result->message() : std::string());
            return;
        }
        Tips::hiddenTips();
        self->inviteUserWithData(result->detailinfo());
    });
}

void ContentShareUtil::inviteUserWithData(const DataItemPtr& record)
{
    shareData_ = record ? record->copy() : DataItem::create();
    auto sheet
        = ui::ActionSheet::create(shared_from_this(), std::string("取消"), std::nullopt, { "微信邀请", "短信邀请" });
    inviteSheet_ = sheet;
    if (auto window = AppUtil::getWindow())
        sheet->showInView(*window);
}

void ContentShareUtil::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex)
{
    if (buttonIndex == sheet.cancelButtonIndex())
        return;
    if (buttonIndex == 0) {
        shareType_ = 1;
        if (checkShareType(1))
            shareWeixin();
    } else if (buttonIndex == 1) {
        shareType_ = 2;
        if (checkShareType(2))
            shareSms();
    }
}

void ContentShareUtil::keyboardWillShow(const os::Notification& notification)
{
    if (const auto* info = std::any_cast<ui::KeyboardInfo>(&notification.userInfo))
        keyboardRect_ = info->frameEnd;
}

void ContentShareUtil::keyboardWillHidden(const os::Notification&)
{
    keyboardRect_ = {};
}
