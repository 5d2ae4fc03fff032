#include "AppHomeController.h"

#include "platform/os/WeakSelf.h"
#include "shared/pages/media/ImagePicker.h"

#include "kit/app/AppUtil.h"
#include "kit/controller/BCTabItemInfo.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiUpload.h"
#include "shared/view/BaseViewController.h"
#include "teacher/image/ImageHome.h"
#include "teacher/pages/coursemanager/CourseListViewController.h"
#include "teacher/pages/insurance/InsuranceListViewController.h"
#include "teacher/pages/message/MessageViewController.h"
#include "teacher/pages/message/sendmsg/ShortCutSendMsgViewController.h"
#include "teacher/pages/mine/MineViewController.h"

namespace {

constexpr const char* kProcessingTip = "处理中，请稍等...";
constexpr const char* kMalformedReplyTip = "服务器小弟开小差，返回数据格式不正确";
constexpr double kUploadDelay = 0.2;

} // namespace

std::shared_ptr<AppHomeController> AppHomeController::create()
{
    auto bar = std::make_shared<AppHomeController>();
    bar->init();
    return bar;
}

void AppHomeController::init()
{
    auto self = os::sharedSelf(this);
    setTabItems({
        BCTabItemInfo::createItemTitle("消息", BaseViewController::pageClass<MessageViewController>(),
            ImageHome::tab_icon_message(), ImageHome::tab_icon_message_focus(), self),
        BCTabItemInfo::createItemTitle("课程", BaseViewController::pageClass<CourseListViewController>(),
            ImageHome::tab_icon_course(), ImageHome::tab_icon_course_focus(), self),
        BCTabItemInfo::createItemTitle(
            std::nullopt, nullptr, ImageHome::tab_icon_camera(), ImageHome::tab_icon_camera_focus(), self),
        BCTabItemInfo::createItemTitle("保险", BaseViewController::pageClass<InsuranceListViewController>(),
            ImageHome::tab_icon_insurance(), ImageHome::tab_icon_insurance_focus(), self),
        BCTabItemInfo::createItemTitle("我", BaseViewController::pageClass<MineViewController>(),
            ImageHome::tab_icon_mine(), ImageHome::tab_icon_mine_focus(), self),
    });
    view()->setBackgroundColor(ui::Color::hex(0xF5F5F5));
    bindMessageNotify();
}

void AppHomeController::viewDidLoad()
{
    BCTabBarController::viewDidLoad();
    setNeedsStatusBarAppearanceUpdate();
}

std::optional<ui::StatusBarStyle> AppHomeController::preferredStatusBarStyle() const
{
    return ui::StatusBarStyle::LightContent;
}

void AppHomeController::bindMessageNotify()
{
    auto& centre = os::Environment::current().notificationCenter();
    auto weak = std::weak_ptr<AppHomeController>(os::sharedSelf(this));
    observers_.push_back(centre.addObserver("RefreshMessageNotify", nullptr, [weak](const os::Notification&) {
        if (auto self = weak.lock())
            self->showMessageBadge();
    }));
    // The messages tab clears the badge with the school-mode bar's notification
    // when a row is tapped; this bar's own name is honoured as well.
    for (const char* name : { "AppHomeControllerHiddenBadgeNotify", "AppUserHomeControllerHiddenBadgeNotify" })
        observers_.push_back(centre.addObserver(name, nullptr, [weak](const os::Notification&) {
            if (auto self = weak.lock())
                self->hideMessageBadge();
        }));
}

// The badge goes on the messages tab (index 0): index 2 is the send button.
void AppHomeController::showMessageBadge()
{
    setBadgeNumber("1", kMessageTabIndex);
}

void AppHomeController::hideMessageBadge()
{
    setBadgeNumber("", kMessageTabIndex);
}

void AppHomeController::didSelectTabAtIndex(BCTabBar&, unsigned index)
{
    if (index == kSendButtonIndex) {
        showMessageSendPicker();
        return;
    }
    setSelectedIndex(index);
}

void AppHomeController::showMessageSendPicker()
{
    auto window = AppUtil::getWindow();
    if (!window)
        return;
    auto sheet = ui::ActionSheet::create(
        os::sharedSelf(this), "取消", std::nullopt, { "拍照", "从相册中选择照片", "发送文字" });
    sheet->showInView(*window);
}

void AppHomeController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex)
{
    if (buttonIndex == sheet.cancelButtonIndex())
        return;
    switch (buttonIndex) {
    case 0:
        ImagePicker::showPhotoCameraPicker(selectedPage(), pickedImageHandler());
        break;
    case 1:
        ImagePicker::showPhotoLibraryPicker(selectedPage(), pickedImageHandler());
        break;
    case 2:
        ShortCutSendMsgViewController::openTextMsgSender(selectedPage());
        break;
    default:
        break;
    }
}

std::function<void(ui::ImagePtr)> AppHomeController::pickedImageHandler()
{
    auto weak = std::weak_ptr<AppHomeController>(os::sharedSelf(this));
    return [weak](ui::ImagePtr image) {
        auto self = weak.lock();
        if (self && image)
            self->onPickedImage(std::move(image));
    };
}

void AppHomeController::onPickedImage(ui::ImagePtr image)
{
    Tips::showTips(kProcessingTip);
    auto weak = std::weak_ptr<AppHomeController>(os::sharedSelf(this));
    os::Environment::current().runLoop().schedule(kUploadDelay, [weak, image = std::move(image)] {
        if (auto self = weak.lock())
            self->uploadImage(image);
        else
            Tips::hiddenTips();
    });
}

void AppHomeController::uploadImage(const ui::ImagePtr& image)
{
    auto weak = std::weak_ptr<AppHomeController>(os::sharedSelf(this));
    auto& loop = os::Environment::current().runLoop();
    // Scaling and encoding a photo takes long: on the worker, never on the main loop.
    os::WorkQueue::global()->async([weak, image, &loop] {
        std::string jpeg = UIImageORV::postImageData(UIImageORV::croppedNetworkPostImage(image));
        loop.post([weak, jpeg = std::move(jpeg)] {
            auto self = weak.lock();
            if (!self) {
                Tips::hiddenTips();
                return;
            }
            self->sendEncodedImage(jpeg);
        });
    });
}

void AppHomeController::sendEncodedImage(const std::string& jpeg)
{
    if (jpeg.empty()) {
        // Nothing to send: the spinner must not stay up.
        Tips::hiddenTips();
        os::Environment::current().log().warning("send: the picked picture could not be encoded");
        return;
    }
    auto weak = std::weak_ptr<AppHomeController>(os::sharedSelf(this));
    ApiUpload::getImageUrl(kSendImageUploadType, DataBytes(jpeg.begin(), jpeg.end()),
        [weak](const MultiPartRequestPtr&, const DataResultPtr& reply) {
            if (!reply)
                return;
            if (auto self = weak.lock())
                self->uploadFinished(*reply);
        });
}

void AppHomeController::uploadFinished(const DataResult& reply)
{
    if (reply.hasError()) {
        Tips::showTipsAutoHidden(reply.message());
        return;
    }
    const auto& detail = reply.detailinfo();
    if (!detail || detail->getString("imgUrl").empty() || detail->getString("thumbnailUrl").empty()) {
        Tips::showTipsAutoHidden(kMalformedReplyTip);
        return;
    }
    Tips::hiddenTips();
    ShortCutSendMsgViewController::openWidthImageItem(selectedPage(), detail->copy());
}
