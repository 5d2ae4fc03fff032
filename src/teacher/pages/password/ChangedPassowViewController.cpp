#include "ChangedPassowViewController.h"

#include "UserMyPassordViewController.h"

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
#include "teacher/pages/account/AccountSession.h"
#include "teacher/pages/account/PasswordPair.h"
#include "teacher/util/TeacherPages.h"

std::shared_ptr<ChangedPassowViewController> ChangedPassowViewController::openChangedPassowViewController(
    const std::shared_ptr<ui::ViewController>& from, const std::string& phone)
{
    auto page = create<ChangedPassowViewController>();
    page->phone_ = phone;
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

void ChangedPassowViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("修改密码");
    auto& root = *view();
    const double w = root.frame().width();
    const auto delegate = os::sharedSelf(this);

    newPasswordInputView_ = ViewUtil::inputPassword("请输入新密码", { w - 82, 49 }, delegate);
    newPasswordView_ = AccountSession::labelledRow(10, w, "新密码 :", 60, newPasswordInputView_, w - 82);
    root.addSubview(newPasswordView_);
    ensurePasswordInputView_ = ViewUtil::inputPassword("请确认密码", { w - 88, 49 }, delegate);
    ensurePasswordView_ = AccountSession::labelledRow(
        newPasswordView_->frame().maxY() + 1, w, "确认密码 :", 70, ensurePasswordInputView_, w - 88);
    root.addSubview(ensurePasswordView_);
    ensureBtton_ = AccountSession::greenButton("确认", ensurePasswordView_->frame().maxY() + 20, w, 45, 20);
    ensureBtton_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, &ChangedPassowViewController::submitPassword));
    root.addSubview(ensureBtton_);

    textObserver_ = os::Environment::current().notificationCenter().addObserver(ui::kTextFieldTextDidChangeNotification,
        nullptr, os::bindWeak(this, &ChangedPassowViewController::textFieldDidChanged));
}

void ChangedPassowViewController::textFieldDidChanged(const os::Notification&)
{
    ensureBtton_->setEnabled(PasswordPair(newPasswordInputView_->text(), ensurePasswordInputView_->text()).filled());
}

bool ChangedPassowViewController::textFieldShouldReturn(ui::TextField&)
{
    return false;
}

void ChangedPassowViewController::submitPassword()
{
    const PasswordPair pair(newPasswordInputView_->text(), ensurePasswordInputView_->text());
    if (!pair.check({ "新密码不能为空", "确认密码不能为空", "两次密码输入不一致" }))
        return;
    const std::string& password = pair.password();
    auto codePage = viewController_.lock();
    Tips::showTips(AccountSession::kWaitTip);
    ApiUser::resetPassword(phone_, codePage ? codePage->userId() : std::string(),
        codePage ? codePage->userToken() : std::string(), password,
        os::bindWeak(
            this, [](ChangedPassowViewController& page, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
                if (!reply)
                    return;
                if (reply->hasError()) {
                    Tips::showTipsAutoHidden(reply->message());
                    return;
                }
                Tips::showTipsAutoHidden(reply->message());
                // The service has reset the password whether or not it answered
                // a session: one it answered is taken over as a login's, and
                // without one nobody is signed in, but the flow still ends on
                // the login page, where the new password works.
                if (!AccountSession::replyError(*reply))
                    AccountSession::takeSession(reply->detailinfo());
                // The stored credentials still hold the old password: a fresh
                // start-up login page lets the user sign in with the new one.
                // It opens once the flow's pages are gone, so from the page
                // the root page shows then.
                AccountSession::leaveLoginFlow(
                    page, [] { TeacherPages::links().openHomeLogin(ControllerPresenter::frontmostPage()); });
            }));
}
