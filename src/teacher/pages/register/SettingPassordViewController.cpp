/*
 * Completes the registration record with a password and sends it to the service. The record
 * arrives from the profile page and stays in postItem_ until submitPassword adds the password.
 * Text changes drive the confirm button, while the full check of the two entries waits for the
 * tap. After a good reply the session is taken over and the login pages are left; after a failed
 * one the page stays for another try.
 */
#include "SettingPassordViewController.h"

#include "teacher/pages/account/AccountSession.h"
#include "teacher/pages/account/PasswordPair.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInputTraits.h"
#include "shared/api/ApiUser.h"
#include "shared/util/ViewUtil.h"

std::shared_ptr<SettingPassordViewController> SettingPassordViewController::openWithPhone(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& postItem)
{
    auto page = create<SettingPassordViewController>();
    // A null record is replaced by an empty one, because submitPassword writes to postItem_
    // without testing it.
    page->postItem_ = postItem ? postItem : DataItem::create();
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

void SettingPassordViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("设置密码");
    auto& root = *view();
    const double w = root.frame().width();
    const auto delegate = os::sharedSelf(this);

    passwordField_ = ViewUtil::inputPassword("请输入新密码", { w - 80, 49 }, delegate);
    passwordRow_ = AccountSession::labelledRow(10, w, "新密码 :", 60, passwordField_, w - 80);
    root.addSubview(passwordRow_);
    confirmField_ = ViewUtil::inputPassword("请确认密码", { w - 88, 49 }, delegate);
    confirmRow_
        = AccountSession::labelledRow(passwordRow_->frame().maxY() + 1, w, "确认密码 :", 70, confirmField_, w - 88);
    root.addSubview(confirmRow_);
    confirmButton_ = AccountSession::greenButton("确认", confirmRow_->frame().maxY() + 20, w, 44, 22);
    confirmButton_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, &SettingPassordViewController::submitPassword));
    root.addSubview(confirmButton_);

    // No sender is named, unlike on the phone page, because a change in either password field
    // matters; the handler reads both fields each time.
    textObserver_ = os::Environment::current().notificationCenter().addObserver(ui::kTextFieldTextDidChangeNotification,
        nullptr, os::bindWeak(this, &SettingPassordViewController::textFieldDidChanged));
}

// Looks only at whether the pair is filled. Two different passwords still enable the button, and
// the mismatch is reported on submit.
void SettingPassordViewController::textFieldDidChanged(const os::Notification&)
{
    confirmButton_->setEnabled(PasswordPair(passwordField_->text(), confirmField_->text()).filled());
}

// Returning false declines the return key's default action; the form is sent by the button.
bool SettingPassordViewController::textFieldShouldReturn(ui::TextField&)
{
    return false;
}

void SettingPassordViewController::submitPassword()
{
    const PasswordPair pair(passwordField_->text(), confirmField_->text());
    // The three texts cover an empty password, an empty confirmation and two entries that differ.
    // A failed check ends here, before the wait tip is shown or the record is touched.
    if (!pair.check({ "新密码不能为空", "确认密码不能为空", "两次密码输入不一致" }))
        return;
    const std::string& password = pair.password();
    Tips::showTips(AccountSession::kWaitTip);
    postItem_->setString(password, "password");
    ApiUser::registerUserInfo(postItem_,
        os::bindWeak(
            this, [](SettingPassordViewController& page, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
                // On a false result the page and its record stay as they are, so the user can
                // submit again; the password is then written afresh under the same key.
                if (!AccountSession::announceSessionReply(reply))
                    return;
                // The session is taken over before the login pages close, so whatever follows them
                // finds the user logged in.
                AccountSession::takeSession(reply->detailinfo());
                AccountSession::leaveLoginFlow(page);
            }));
}

// The test matches by type, so it holds for each page of this class in the stack and not just for
// this instance.
void SettingPassordViewController::closeViewController(bool animated)
{
    AccountSession::closeBelowFirst(
        *this, [](ui::ViewController& page) { return dynamic_cast<SettingPassordViewController*>(&page) != nullptr; },
        animated);
}
