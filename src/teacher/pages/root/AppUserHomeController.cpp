#include "AppUserHomeController.h"

#include "kit/controller/BCTabItemInfo.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/View.h"
#include "shared/view/BaseViewController.h"
#include "teacher/image/ImageUserHome.h"
#include "teacher/pages/dynamic/DynamicViewController.h"
#include "teacher/pages/home/IndexViewController.h"
#include "teacher/pages/message/MessageViewController.h"
#include "teacher/pages/mine/NewMineViewController.h"

std::shared_ptr<AppUserHomeController> AppUserHomeController::create()
{
    auto bar = std::make_shared<AppUserHomeController>();
    bar->init();
    return bar;
}

void AppUserHomeController::init()
{
    auto self = os::sharedSelf(this);
    setTabItems({
        BCTabItemInfo::createItemTitle("首页", BaseViewController::pageClass<IndexViewController>(),
            ImageUserHome::tab_icon_homepage_normal(), ImageUserHome::tab_icon_homepage_select(), self),
        BCTabItemInfo::createItemTitle("校园动态", BaseViewController::pageClass<DynamicViewController>(),
            ImageUserHome::tab_icon_dynamic_normal(), ImageUserHome::tab_icon_dynamic_select(), self),
        BCTabItemInfo::createItemTitle("消息", BaseViewController::pageClass<MessageViewController>(),
            ImageUserHome::tab_icon_news_normal(), ImageUserHome::tab_icon_news_select(), self),
        BCTabItemInfo::createItemTitle("我的", BaseViewController::pageClass<NewMineViewController>(),
            ImageUserHome::tab_icon_log_normal(), ImageUserHome::tab_icon_log_select(), self),
    });
    view()->setBackgroundColor(ui::Color::hex(0xF5F5F5));
    bindMessageNotify();
}

void AppUserHomeController::viewDidLoad()
{
    BCTabBarController::viewDidLoad();
    setNeedsStatusBarAppearanceUpdate();
}

std::optional<ui::StatusBarStyle> AppUserHomeController::preferredStatusBarStyle() const
{
    return ui::StatusBarStyle::LightContent;
}

void AppUserHomeController::bindMessageNotify()
{
    auto& centre = os::Environment::current().notificationCenter();
    auto weak = std::weak_ptr<AppUserHomeController>(os::sharedSelf(this));
    observers_.push_back(centre.addObserver("RefreshMessageNotify", nullptr, [weak](const os::Notification&) {
        if (auto self = weak.lock())
            self->showMessageBadge();
    }));
    observers_.push_back(
        centre.addObserver("AppUserHomeControllerHiddenBadgeNotify", nullptr, [weak](const os::Notification&) {
            if (auto self = weak.lock())
                self->hideMessageBadge();
        }));
}

void AppUserHomeController::showMessageBadge()
{
    setBadgeNumber("1", kMessageTabIndex);
}

void AppUserHomeController::hideMessageBadge()
{
    setBadgeNumber("", kMessageTabIndex);
}

void AppUserHomeController::didSelectTabAtIndex(BCTabBar&, unsigned index)
{
    setSelectedIndex(index);
}
