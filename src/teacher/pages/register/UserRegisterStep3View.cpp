#include "UserRegisterStep3View.h"

#include "UserRegisterViewController.h"
#include "teacher/pages/account/AccountSession.h"
#include "teacher/pages/account/PasswordPair.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInputTraits.h"
#include "shared/api/ApiUser.h"
#include "shared/util/ViewUtil.h"
#include "teacher/pages/account/LoginForm.h"

namespace {

} // namespace

std::shared_ptr<UserRegisterStep3View> UserRegisterStep3View::create()
{
    auto view = std::make_shared<UserRegisterStep3View>();
    view->build();
    return view;
}

void UserRegisterStep3View::build()
{
    const double w = ui::Screen::kWidth;
    setFrame({ 0, 0, w, 20 });
    setBackgroundColor(ui::Color::white());
    std::weak_ptr<ui::TextFieldDelegate> delegate = os::sharedSelf(this);

    passwordField_ = ViewUtil::inputPassword("设置密码", { w - 20, 50 }, delegate);
    passwordField_->setFrame({ 10, 0, w - 20, 50 });
    passwordField_->setReturnKeyType(ui::ReturnKeyType::Next);
    addSubview(passwordField_);
    auto first = AccountSession::blueLine(w - 10, 10, passwordField_->frame().maxY());
    addSubview(first);
    confirmField_ = ViewUtil::inputPassword("确认密码", { w - 20, 50 }, delegate);
    confirmField_->setFrame({ 10, first->frame().maxY(), w - 20, 50 });
    confirmField_->setReturnKeyType(ui::ReturnKeyType::Done);
    addSubview(confirmField_);
    auto second = AccountSession::blueLine(w, 0, confirmField_->frame().maxY());
    addSubview(second);

    submitButton_
        = ViewUtil::buttonOrange("提交", { w - 20, 40 }, os::bindWeak(this, &UserRegisterStep3View::submitPassword));
    submitButton_->setFrame({ 10, second->frame().maxY() + 10, w - 20, 40 });
    submitButton_->setEnabled(false);
    addSubview(submitButton_);
    setFrame({ 0, 0, w, submitButton_->frame().maxY() + 10 });

    textObserver_ = os::Environment::current().notificationCenter().addObserver(ui::kTextFieldTextDidChangeNotification,
        nullptr, os::bindWeak(this, &UserRegisterStep3View::textFieldDidChanged));
}

void UserRegisterStep3View::textFieldDidChanged(const os::Notification&)
{
    submitButton_->setEnabled(PasswordPair(passwordField_->text(), confirmField_->text()).filled());
}

bool UserRegisterStep3View::textFieldShouldReturn(ui::TextField&)
{
    return false;
}

void UserRegisterStep3View::submitPassword()
{
    const PasswordPair pair(passwordField_->text(), confirmField_->text());
    if (!pair.check({ "请输入密码", "请确认密码", "两次输入密码不一致！" }))
        return;
    const std::string& password = pair.password();
    auto page = viewController_.lock();
    if (!page)
        return;
    Tips::showTips(AccountSession::kBusyTip);
    const std::string phone = page->phone();
    ApiUser::savePassword(phone, page->userId(), page->userToken(), password,
        os::bindWeak(this,
            [phone, password](UserRegisterStep3View& self, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
                if (!reply)
                    return;
                if (auto error = AccountSession::replyError(*reply)) {
                    Tips::showTipsAutoHidden(*error);
                    return;
                }
                Tips::showTipsAutoHidden(reply->message());
                LoginForm::recordLogin(phone, password, reply->detailinfo());
                if (auto page = self.viewController_.lock())
                    AccountSession::leaveLoginFlow(*page);
            }));
}
