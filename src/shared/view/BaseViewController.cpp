#include "BaseViewController.h"

#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Class.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "shared/image/ImageCommon.h"
#include "shared/util/UserInfo.h"

#include <any>
#include <typeinfo>

namespace {

// A keyboard notification that does not say how long it slides takes this long.
constexpr double kDefaultKeyboardDuration = 0.2;
constexpr double kKeyboardHideDuration = 0.25;

const ui::KeyboardInfo* keyboardInfo(const os::Notification& notification)
{
    return std::any_cast<ui::KeyboardInfo>(&notification.userInfo);
}

} // namespace

BaseViewController::BaseViewController() = default;

BaseViewController::~BaseViewController()
{
    observers_.clear();
    AppControllers::removeController(this);
    removeKeyboardNotifications();
}

std::string BaseViewController::className() const
{
    // The page's own name, without the namespaces around it.
    auto name = ui::demangledTypeName(typeid(*this));
    if (name.find('<') == std::string::npos)
        if (auto colon = name.rfind("::"); colon != std::string::npos)
            name.erase(0, colon + 2);
    return name;
}

void BaseViewController::init()
{
    AppControllers::addController(sharedController());
    showNavBar_ = false;
    observe(UserInfo::kUserStatusChangedNotify,
        os::bindWeak(this, [](BaseViewController& self, const os::Notification&) { self.onUserStatusChanged(); }));
    navigationItem().setLeftBarButtonItem(buildBackButton());
}

void BaseViewController::observe(const std::string& name, NotifyHandler handler, const void* sender)
{
    // An empty name would observe every notification.
    if (name.empty() || !handler)
        return;
    observers_.push_back(os::Environment::current().notificationCenter().addObserver(name, sender, std::move(handler)));
}

void BaseViewController::responseNotify(const std::vector<std::string>& names, NotifyHandler handler)
{
    for (const auto& name : names)
        observe(name, handler);
}

void BaseViewController::showBaseViewController(const std::shared_ptr<ui::ViewController>& from, bool animated)
{
    if (!from)
        return;
    if (from->isViewLoaded())
        from->viewIfLoaded()->endEditing(true);
    setHidesBottomBarWhenPushed(true);
    if (auto* nav = from->navigationController())
        nav->pushViewController(sharedController(), animated);
}

void BaseViewController::closeViewController(bool animated)
{
    doClose(animated);
}

void BaseViewController::doClose(bool animated)
{
    auto* nav = navigationController();
    if (!nav || nav->viewControllers().size() < 2) {
        dismissViewController(animated);
        return;
    }
    if (auto target = popToController_.lock()) {
        // A target outside this stack cannot be reached: close this page instead.
        if (!nav->popToViewController(target.get(), animated).empty() || nav->topViewController() == target)
            return;
    }
    nav->popViewController(animated);
}

std::shared_ptr<ui::BarButtonItem> BaseViewController::buildBackButton()
{
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setImage(ImageCommon::common_title_back());
    button->sizeToFit();
    auto frame = button->frame();
    frame.size.width = 40;
    button->setFrame(frame);
    auto insets = button->imageEdgeInsets();
    insets.left = -22;
    button->setImageEdgeInsets(insets);
    button->addTarget(ui::ControlEvent::TouchUpInside,
        os::bindWeak(this, [](BaseViewController& self) { self.closeViewController(true); }));
    return ui::BarButtonItem::withCustomView(button);
}

void BaseViewController::showRightBar(ui::ImagePtr image)
{
    auto holder = ui::View::create({ 0, 0, 40, 30 });
    auto button = ui::Button::create(ui::ButtonType::Custom, { 0, 3.5, 40, 19.5 });
    button->setImage(std::move(image));
    button->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &BaseViewController::onRightBar));
    holder->addSubview(button);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(holder));
}

void BaseViewController::showRightBar(const std::string& title, double fontSize)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, { 0, 0, 40, 30 });
    button->setTitle(title);
    button->titleLabel().setFont(ui::Font::systemFont(fontSize));
    button->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &BaseViewController::onRightBar));
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

void BaseViewController::keyboardWillShow(const os::Notification& notification)
{
    double duration = kDefaultKeyboardDuration;
    auto curve = ui::AnimationCurve::EaseInOut;
    double height = 0;
    if (const auto* info = keyboardInfo(notification)) {
        if (info->animationDuration > 0)
            duration = info->animationDuration;
        curve = info->animationCurve;
        height = info->frameEnd.size.height;
    }
    ui::View::animate(duration, curve, [&] { onKeyboardWillShow(height); });
}

void BaseViewController::keyboardWillHidden(const os::Notification&)
{
    ui::View::animate(kKeyboardHideDuration, [&] { onKeyboardWillHidden(); });
}

void BaseViewController::loadView()
{
    double height = ui::Screen::kHeight;
    if (!ui::Application::shared().isStatusBarHidden())
        height -= ui::Screen::kStatusBarHeight;
    auto* nav = navigationController();
    if ((nav && !nav->isNavigationBarHidden()) || showNavBar_)
        height -= ui::Screen::kNavigationBarHeight;
    auto view = ui::View::create({ 0, 0, ui::Screen::kWidth, height });
    view->setBackgroundColor(ui::Color::hex(0xECECEC));
    setView(std::move(view));
}

void BaseViewController::viewWillAppear(bool animated)
{
    AppControllers::addController(sharedController());
    ui::ViewController::viewWillAppear(animated);
    services::Analytics::shared().beginLogPageView(className());
    if (showNavBar_)
        if (auto* nav = navigationController())
            nav->setNavigationBarHidden(false, false);
    setNeedsStatusBarAppearanceUpdate();
}

void BaseViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    services::Analytics::shared().endLogPageView(className());
}

std::optional<ui::StatusBarStyle> BaseViewController::preferredStatusBarStyle() const
{
    return ui::StatusBarStyle::LightContent;
}
