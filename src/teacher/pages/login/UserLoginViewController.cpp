/*
 * Gates actions behind a login and runs the login form the gate opens. checkLogin answers at once
 * and leaves opening the page to the alert's button. On the page, the button and the return key
 * both go through onLogin, whose reply reaches loginFinished; that records the user, then notifies
 * and leaves the page. How it leaves depends on whether the root parent is presented or not.
 */
#include "UserLoginViewController.h"

#include "teacher/pages/account/AccountSession.h"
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
#include "platform/ui/Label.h"
#include "shared/api/ApiUser.h"
#include "shared/util/UserInfo.h"
#include "shared/util/ViewUtil.h"
#include "teacher/pages/register/UserRegisterViewController.h"
#include "teacher/pages/retrievepassword/RetrievePasswordViewController.h"

namespace {

constexpr const char* kLoggingInTip = "正在登录...";

} // namespace

bool UserLoginViewController::checkLogin(const std::shared_ptr<ui::ViewController>& from)
{
    if (UserInfo::hasLogined())
        return true;
    // The login page opens from the page that asked, and not at all once that page has gone.
    std::weak_ptr<ui::ViewController> asking = from;
    // The action runs later, after false has been returned. Holding the asking page weakly keeps
    // the alert from prolonging that page's life.
    Tips::showAlert(
        LoginForm::kNeedLoginAlert, [asking] { showBaseViewController<UserLoginViewController>(asking.lock()); });
    return false;
}

void UserLoginViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("用户登录");
    auto weak = std::weak_ptr<UserLoginViewController>(os::sharedSelf(this));
    navigationItem().setRightBarButtonItem(ViewUtil::barButton("注册", [weak] {
        if (auto self = weak.lock())
            self->onRegister();
    }));
    buildPage();
}

void UserLoginViewController::buildPage()
{
    auto& root = *view();
    const double w = root.frame().width();
    auto weak = std::weak_ptr<UserLoginViewController>(os::sharedSelf(this));
    const auto delegate = os::sharedSelf(this);

    // The white box, from top to bottom: a line, the phone, an indented line, the password, a line.
    inputBox_ = ui::View::create({ 0, 10, w, 0 });
    inputBox_->setBackgroundColor(ui::Color::white());
    double y = 0;
    // Places a view at the running height y and moves y to its lower edge, so the order of the
    // calls is the order on screen. If the gray lines were 1 point high, the rows would end at 1,
    // 51, 52, 102 and 103.
    auto stack = [&](const std::shared_ptr<ui::View>& v, double x) {
        auto frame = v->frame();
        frame.origin = { x, y };
        v->setFrame(frame);
        inputBox_->addSubview(v);
        y = frame.maxY();
    };
    stack(ViewUtil::lineGrayHorizontal(w), 0);
    phoneField_ = ViewUtil::inputPhone("输入账户手机号", { w - 20, 50 }, delegate);
    phoneField_->setText(UserInfo::userName());
    stack(phoneField_, 10);
    // Indented by 10 on the left only: its width of w - 10 takes it to the right edge, while the
    // fields stop 10 short of it.
    stack(ViewUtil::lineGrayHorizontal(w - 10), 10);
    passwordField_ = ViewUtil::inputPassword("登录密码", { w - 20, 50 }, delegate);
    passwordField_->setText(UserInfo::userPass());
    stack(passwordField_, 10);
    stack(ViewUtil::lineGrayHorizontal(w), 0);
    // The box was created with height 0 because its height is known only after the last row. It
    // has to be set before the login button below reads the box's lower edge.
    auto boxFrame = inputBox_->frame();
    boxFrame.size.height = y;
    inputBox_->setFrame(boxFrame);
    root.addSubview(inputBox_);

    loginButton_ = ViewUtil::buttonOrange("登录", { w - 20, 40 }, [weak] {
        if (auto self = weak.lock())
            self->onLogin();
    });
    loginButton_->setFrame({ 10, inputBox_->frame().maxY() + 10, w - 20, 40 });
    root.addSubview(loginButton_);

    retrieveButton_ = ui::Button::create(ui::ButtonType::Custom);
    retrieveButton_->setTitle(std::string("找回密码"));
    retrieveButton_->setTitleColor(ui::Color::black());
    retrieveButton_->setTitleColor(ui::Color::rgb(255, 0, 0), ui::ControlState::Highlighted);
    retrieveButton_->titleLabel().setFont(ui::Font::systemFont(14));
    // Title and font have to be set first, as they decide the fitted width. Only that width is
    // kept: the frame below puts the button 10 from the right edge and fixes the height at 35.
    retrieveButton_->sizeToFit();
    const double width = retrieveButton_->frame().width();
    retrieveButton_->setFrame({ w - 10 - width, loginButton_->frame().maxY(), width, 35 });
    retrieveButton_->addTarget(ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            self->onRetrievePassword();
    });
    root.addSubview(retrieveButton_);
}

bool UserLoginViewController::textFieldShouldReturn(ui::TextField&)
{
    view()->endEditing(true);
    // Blank input in either field only closes the keyboard; the login button, by contrast, always
    // goes on to the input check.
    if (!NSStringMisc::trim(phoneField_->text()).empty() && !NSStringMisc::trim(passwordField_->text()).empty())
        onLogin();
    return false;
}

void UserLoginViewController::onLogin()
{
    // The account's number in its one form, however it was typed.
    const std::string phone = services::PhoneNumber::normalized(phoneField_->text());
    const std::string password = NSStringMisc::trim(passwordField_->text());
    if (auto tip = LoginForm::inputError(phone, password)) {
        Tips::showTipsAutoHidden(*tip);
        return;
    }
    // Shown only after the input check has passed, so a rejected input never leaves the progress
    // tip behind.
    Tips::showTips(kLoggingInTip);
    auto weak = std::weak_ptr<UserLoginViewController>(os::sharedSelf(this));
    // Number and password are captured by value, so the login is recorded with what was sent and
    // not with later edits. The page is held weakly, so a slow request does not keep it alive.
    ApiUser::login(phone, password, [weak, phone, password](const DataSilentLoaderPtr&, const DataResultPtr& reply) {
        if (!reply)
            return;
        if (auto self = weak.lock()) {
            self->loginFinished(phone, password, *reply);
        } else {
            // The page went while the request ran: the spinner must not stay.
            Tips::hiddenTips();
        }
    });
}

void UserLoginViewController::loginFinished(
    const std::string& phone, const std::string& password, const DataResult& reply)
{
    if (auto error = LoginForm::replyError(reply)) {
        Tips::showTipsAutoHidden(*error);
        return;
    }
    Tips::showTipsAutoHidden(reply.message());
    // Done before either exit below, since both send the notification that the user's status
    // changed.
    LoginForm::recordLogin(phone, password, reply.detailinfo());
    // Closing the presentation lets the root page show the tab bar that fits the user.
    if (!rootParent()->presentingViewController()) {
        UserInfo::sendUserStatusChangedNotify();
        closeViewController(false);
        return;
    }
    // Here the notification waits for the dismissal to complete. The completion captures nothing,
    // so it does not depend on this page still existing.
    dismissViewController(false, [] { UserInfo::sendUserStatusChangedNotify(); });
}

void UserLoginViewController::onRegister()
{
    // The wizard closes back below this page, to the page that asked for the login.
    AccountSession::setFlowOpener(*this);
    BaseViewController::showBaseViewController<UserRegisterViewController>(sharedController());
}

void UserLoginViewController::onRetrievePassword()
{
    // Hands over the typed number trimmed but not normalized; it may be empty.
    RetrievePasswordViewController::openWithPhone(sharedController(), NSStringMisc::trim(phoneField_->text()));
}
