#include "RetrievePasswordStep3View.h"

#include "RetrievePasswordViewController.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInputTraits.h"
#include "shared/api/ApiUser.h"
#include "shared/util/ViewUtil.h"
#include "teacher/pages/account/AccountSession.h"
#include "teacher/pages/account/PasswordPair.h"

std::shared_ptr<RetrievePasswordStep3View> RetrievePasswordStep3View::create()
{
    auto view = std::make_shared<RetrievePasswordStep3View>();
    view->build();
    return view;
}

void RetrievePasswordStep3View::build()
{
    const double w = ui::Screen::kWidth;
    setFrame({ 0, 0, w, 20 });
    setBackgroundColor(ui::Color::white());
    std::weak_ptr<ui::TextFieldDelegate> delegate = os::sharedSelf(this);

    password1_ = ViewUtil::inputPassword("重设密码", { w - 20, 50 }, delegate);
    password1_->setFrame({ 10, 0, w - 20, 50 });
    password1_->setReturnKeyType(ui::ReturnKeyType::Next);
    addSubview(password1_);
    auto first = AccountSession::blueLine(w - 10, 10, password1_->frame().maxY());
    addSubview(first);
    password2_ = ViewUtil::inputPassword("确认密码", { w - 20, 50 }, delegate);
    password2_->setFrame({ 10, first->frame().maxY(), w - 20, 50 });
    password2_->setReturnKeyType(ui::ReturnKeyType::Done);
    addSubview(password2_);
    auto second = AccountSession::blueLine(w, 0, password2_->frame().maxY());
    addSubview(second);

    submitButton_ = ViewUtil::buttonOrange(
        "确定", { w - 20, 40 }, os::bindWeak(this, &RetrievePasswordStep3View::submitPassword));
    submitButton_->setFrame({ 10, second->frame().maxY() + 10, w - 20, 40 });
    submitButton_->setEnabled(false);
    addSubview(submitButton_);
    setFrame({ 0, 0, w, submitButton_->frame().maxY() + 10 });

    textObserver_ = os::Environment::current().notificationCenter().addObserver(ui::kTextFieldTextDidChangeNotification,
        nullptr, os::bindWeak(this, &RetrievePasswordStep3View::textFieldDidChanged));
}

void RetrievePasswordStep3View::textFieldDidChanged(const os::Notification&)
{
    submitButton_->setEnabled(PasswordPair(password1_->text(), password2_->text()).filled());
}

bool RetrievePasswordStep3View::textFieldShouldReturn(ui::TextField&)
{
    return false;
}

void RetrievePasswordStep3View::submitPassword()
{
    const PasswordPair pair(password1_->text(), password2_->text());
    if (!pair.check({ "重设密码不能为空", "确认密码不能为空", "两次密码输入不一致" }))
        return;
    const std::string& password = pair.password();
    auto page = viewController_.lock();
    if (!page)
        return;
    Tips::showTips(AccountSession::kBusyTip);
    ApiUser::resetPassword(page->phone(), page->userId(), page->userToken(), password,
        os::bindWeak(this, [](RetrievePasswordStep3View& self, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
            if (!reply)
                return;
            if (reply->hasError()) {
                Tips::showTipsAutoHidden(reply->message());
                return;
            }
            Tips::showTipsAutoHidden(reply->message().empty() ? "新密码设置成功，请登录" : reply->message());
            if (auto page = self.viewController_.lock())
                page->closeViewController();
        }));
}
