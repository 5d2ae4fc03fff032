/*
 * Builds the full-screen login form and runs a login from it. viewDidLoad hides the bar and calls
 * buildPage, which places the controls by arithmetic, from the picture downwards. The login button
 * and the keyboard's return key both lead to onLogin, which checks the input, sends it through
 * ApiUser and passes the reply to loginFinished. There the user is recorded before the status
 * notification goes out and the page closes. The keyboard handlers scroll the form so that the
 * login button stays in view.
 */
#include "HomeLoginViewController.h"

#include "teacher/pages/account/LoginForm.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhoneNumber.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "shared/api/ApiUser.h"
#include "shared/image/ImageLogin.h"
#include "shared/util/UserInfo.h"
#include "shared/util/ViewUtil.h"
#include "teacher/pages/password/UserMyPassordViewController.h"
#include "teacher/pages/register/UserMyRegisterViewController.h"

namespace {

ui::Color linkColor()
{
    return ui::Color::hex(0x72E4BD);
}

std::shared_ptr<ui::Button> linkButton(const std::string& title, const ui::Rect& frame)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(linkColor());
    button->titleLabel().setFont(ui::Font::systemFont(15));
    return button;
}

} // namespace

bool HomeLoginViewController::checkLogin()
{
    if (UserInfo::hasLogined())
        return true;
    Tips::showAlert(LoginForm::kNeedLoginAlert);
    return false;
}

void HomeLoginViewController::viewWillAppear(bool animated)
{
    // The page's own bar-less look only: it is not moved to the top of the
    // page registry nor reported to analytics when it reappears.
    ui::ViewController::viewWillAppear(animated);
    // viewDidLoad hides the bar as well but runs once; this repeats it on each return from a
    // pushed page, since registration shows the bar again.
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void HomeLoginViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    registerForKeyboardNotifications();
    // Creates the fields, button and scroll view that the login and the keyboard handlers
    // dereference without a null check. The frames are computed here once, from the size the view
    // has now.
    buildPage();
}

void HomeLoginViewController::buildPage()
{
    auto& root = *view();
    const double w = root.frame().width();
    const double h = root.frame().height();
    // The page owns its buttons, so a handler holding the page strongly would form a cycle that
    // frees neither. With the weak pointer, a handler that outlives the page finds lock() empty
    // and does nothing.
    auto weak = std::weak_ptr<HomeLoginViewController>(os::sharedSelf(this));
    const auto delegate = os::sharedSelf(this);

    scrollView_ = ui::ScrollView::create({ 0, 0, w, h + 64 });
    scrollView_->setScrollEnabled(true);
    scrollView_->setContentSize({ w, ui::Screen::kHeight });
    root.addSubview(scrollView_);

    // Added first, so it lies beneath the controls, and a tap on it closes the keyboard.
    // Interaction is switched on explicitly because the recognizer hangs on an image view.
    bgImageView_ = ui::ImageView::create(scrollView_->bounds());
    bgImageView_->setImage(ImageLogin::login_page_bg());
    bgImageView_->setUserInteractionEnabled(true);
    bgImageView_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock())
            self->hideKeyboard();
    }));
    scrollView_->addSubview(bgImageView_);

    headImageView_ = ui::ImageView::create({ (w - 80) / 2, 100, 80, 80 });
    headImageView_->setImage(ImageLogin::login_default_dvatar());
    scrollView_->addSubview(headImageView_);

    // An input box: the field's picture frame with its icon on the left.
    auto inputBox = [&](double top, ui::ImagePtr icon, ui::Size iconSize, const std::shared_ptr<ui::TextField>& field) {
        auto box = ui::ImageView::create({ 30, top, w - 60, 44 });
        box->setImage(ImageLogin::common_import_bg());
        box->setUserInteractionEnabled(true);
        auto iconView = ui::ImageView::create({ 15, (44 - iconSize.height) / 2, iconSize.width, iconSize.height });
        iconView->setImage(std::move(icon));
        box->addSubview(iconView);
        // Only the origin is replaced; the field keeps the size it was created with. Beside the
        // 14-wide account icon it starts at 15 + 14 + 5 = 34.
        auto frame = field->frame();
        frame.origin = { iconView->frame().x() + iconSize.width + 5, 0 };
        field->setFrame(frame);
        field->setFont(ui::Font::systemFont(16));
        box->addSubview(field);
        scrollView_->addSubview(box);
        return box;
    };

    phoneField_ = ViewUtil::inputNormal("请输入账户手机号", { w - 92, 44 }, delegate);
    phoneField_->setKeyboardType(ui::KeyboardType::PhonePad);
    phoneField_->setText(UserInfo::userName());
    phoneBox_
        = inputBox(headImageView_->frame().maxY() + 31, ImageLogin::login_account_icon(), { 14, 15 }, phoneField_);

    passwordField_ = ViewUtil::inputPassword("请输入登录密码", { w - 92, 44 }, delegate);
    passwordField_->setText(UserInfo::userPass());
    passwordBox_
        = inputBox(phoneBox_->frame().maxY() + 10, ImageLogin::login_cipher_icon(), { 14, 18 }, passwordField_);

    loginButton_ = ui::Button::create(ui::ButtonType::Custom, { 30, passwordBox_->frame().maxY() + 10, w - 60, 44 });
    loginButton_->layer().cornerRadius = 22;
    loginButton_->setBackgroundColor(ui::Color::hex(0x00D186));
    loginButton_->setTitle(std::string("登录"));
    loginButton_->setTitleColor(ui::Color::hex(0xFFFFFF));
    loginButton_->addTarget(ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            self->onLogin();
    });
    scrollView_->addSubview(loginButton_);

    // The chain down from the picture, which ends at 180: phone box 211 to 255, password box 265
    // to 309, login button 319 to 363, links from 373.
    const double linksTop = loginButton_->frame().maxY() + 10;
    forgetButton_ = linkButton("忘记密码", { w - 35 - 60, linksTop, 60, 30 });
    forgetButton_->addTarget(ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            self->onRetrievePassword();
    });
    scrollView_->addSubview(forgetButton_);

    // The links row is laid out from the right edge inwards, each frame reading the one made
    // before it. On a 320-wide view recovery starts at 225, this divider at 214, and registration
    // spans 169 to 209.
    lineView_ = ui::View::create({ forgetButton_->frame().x() - 10 - 1, loginButton_->frame().maxY() + 18, 1, 18 });
    lineView_->setBackgroundColor(linkColor());
    scrollView_->addSubview(lineView_);

    registerButton_ = linkButton("注册", { lineView_->frame().x() - 5 - 40, linksTop, 40, 30 });
    // Keeps the short title against the divider instead of centred in its 40-point frame.
    registerButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    registerButton_->addTarget(ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            self->onRegister();
    });
    scrollView_->addSubview(registerButton_);

    bottomImageView_ = ui::ImageView::create({ (w - 308) / 2, ui::Screen::kHeight - 117, 308, 117 });
    bottomImageView_->setImage(ImageLogin::login_page_copywritten());
    scrollView_->addSubview(bottomImageView_);
}

void HomeLoginViewController::hideKeyboard()
{
    if (isViewLoaded())
        view()->endEditing(true);
}

bool HomeLoginViewController::textFieldShouldReturn(ui::TextField&)
{
    hideKeyboard();
    // Return in either field submits only when both hold more than blanks; otherwise it just
    // closes the keyboard and never reaches the input check in onLogin.
    if (!NSStringMisc::trim(phoneField_->text()).empty() && !NSStringMisc::trim(passwordField_->text()).empty())
        onLogin();
    return false;
}

void HomeLoginViewController::onLogin()
{
    // The account's number in its one form, however it was typed.
    const std::string phone = services::PhoneNumber::normalized(phoneField_->text());
    const std::string password = NSStringMisc::trim(passwordField_->text());
    if (auto tip = LoginForm::inputError(phone, password)) {
        Tips::showTipsAutoHidden(*tip);
        return;
    }
    auto weak = std::weak_ptr<HomeLoginViewController>(os::sharedSelf(this));
    // The callback carries its own copies of number and password, so what gets recorded is what
    // was sent, even if the fields were edited meanwhile. A null reply, or one that comes after
    // the page has gone, is dropped.
    ApiUser::login(phone, password, [weak, phone, password](const DataSilentLoaderPtr&, const DataResultPtr& reply) {
        if (auto self = weak.lock(); self && reply)
            self->loginFinished(phone, password, *reply);
    });
}

void HomeLoginViewController::loginFinished(
    const std::string& phone, const std::string& password, const DataResult& reply)
{
    // A refused login leaves the page open with its fields untouched, ready for another try.
    if (auto error = LoginForm::replyError(reply)) {
        Tips::showTipsAutoHidden(*error);
        return;
    }
    Tips::hiddenAllTips();
    // Must come before every notification below, so that listeners are told only after the new
    // login has been recorded.
    LoginForm::recordLogin(phone, password, reply.detailinfo());
    if (!UserInfo::isProviderApp()) {
        UserInfo::sendUserStatusChangedNotify();
        closeViewController();
        return;
    }
    // The root page decides again only once nothing is presented over it.
    auto self = os::sharedSelf(this);
    if (!rootParent()->presentingViewController()) {
        UserInfo::sendUserStatusChangedNotify();
        closeViewController();
        return;
    }
    // The completion holds the page strongly: the dismissal may drop the other references, and
    // closeViewController still has to run on it.
    dismissViewController(false, [self] {
        UserInfo::sendUserStatusChangedNotify();
        self->closeViewController();
    });
}

void HomeLoginViewController::onRegister()
{
    // This page hides the navigation bar and registration shows it again: the
    // pushed page is sized for the bar it will have.
    BaseViewController::showBaseViewControllerWithNavBar<UserMyRegisterViewController>(sharedController());
}

void HomeLoginViewController::onRetrievePassword()
{
    UserMyPassordViewController::openWithPhone(sharedController(), NSStringMisc::trim(phoneField_->text()));
}

void HomeLoginViewController::setOffset(double offset)
{
    scrollView_->setContentOffset({ 0, offset });
}

void HomeLoginViewController::onKeyboardWillShow(double keyboardHeight)
{
    // The space under the unscrolled login button, less a 10-point gap. On a 568-high view with
    // the button ending at 363 this is 195, so a 216-high keyboard scrolls the form by 21, while
    // one of 195 or less leaves the offset alone. Scrolling does not change the button's frame, so
    // a repeated call sets the same offset again instead of adding to it.
    const double room = view()->frame().height() - loginButton_->frame().maxY() - 10;
    if (keyboardHeight > room)
        setOffset(keyboardHeight - room);
}

void HomeLoginViewController::onKeyboardWillHidden()
{
    setOffset(0);
}
