#include "AppOpenViewController.h"

#include "AppHomeController.h"
#include "AppUserHomeController.h"
#include "DataFolderCheck.h"

#include "kit/controller/AppNavigationController.h"
#include "kit/db/DataSQLiteDB.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/AppBase.h"
#include "shared/util/UserInfo.h"
#include "teacher/pages/login/HomeLoginViewController.h"

void AppOpenViewController::init()
{
    BaseViewController::init();
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true);
    observe(DataSQLiteDB::kStoreFullNotify,
        os::bindWeak(this, [](AppOpenViewController& self, const os::Notification&) { self.onStoreFull(); }));
}

void AppOpenViewController::onStoreFull()
{
    // Said once, and again only after a while: every write of a full disk fails.
    const double now = os::Environment::current().runLoop().now();
    if (fullToldAt_ && now - *fullToldAt_ < kFullNoticeSeconds)
        return;
    fullToldAt_ = now;
    dataFolderProblem_ = DataFolderCheck::kFullNotice;
    Tips::showAlert(DataFolderCheck::kFullNotice);
}

void AppOpenViewController::checkDataFolderLater()
{
    if (folderChecked_)
        return;
    folderChecked_ = true;
    // The store read, but the folder may still take nothing (read-only, or
    // full): said once the first page is up, with what still works.
    auto weak = os::weakSelf(this);
    os::Environment::current().runLoop().post([weak] {
        auto self = weak.lock();
        if (!self || !self->dataFolderProblem_.empty())
            return;
        if (auto problem = DataFolderCheck::problem(false)) {
            os::Environment::current().log().info("data folder: " + *problem);
            self->dataFolderProblem_ = *problem;
            Tips::showAlert(*problem);
        }
    });
}

void AppOpenViewController::onInitLoginCheck()
{
    if (!UserInfo::reloadSession()) {
        waitForSessionStore();
        return;
    }
    checkDataFolderLater();
    if (!UserInfo::hasLogined())
        startUserLoginViewController();
    else if (UserInfo::hasSchoolId())
        startHomeViewControllerWithSchool();
    else
        startHomeViewControllerWithoutSchool();
}

void AppOpenViewController::waitForSessionStore()
{
    if (storeRetry_)
        return;
    // A data folder that takes nothing is no store to wait for: the user is
    // told why, and signs in (nothing is kept meanwhile).
    if (auto problem = DataFolderCheck::problem()) {
        os::Environment::current().log().info("data folder: " + *problem);
        dataFolderProblem_ = *problem;
        startUserLoginViewController();
        Tips::showAlert(*problem);
        return;
    }
    Tips::showTips(kStoreWaitTip, true);
    auto weak = os::weakSelf(this);
    storeRetry_ = os::Timer::scheduledTimer(
        os::Environment::current().runLoop(), kStoreRetrySeconds, true, [weak](os::Timer& timer) {
            auto self = weak.lock();
            if (!self) {
                timer.invalidate();
                return;
            }
            if (!UserInfo::reloadSession())
                return;
            timer.invalidate();
            self->storeRetry_.reset();
            Tips::hiddenTips();
            // The start-up's automatic login waited for the store as well.
            UserInfo::checkAutoLogin();
            self->onInitLoginCheck();
        });
}

void AppOpenViewController::onUserStatusChanged()
{
    // A login change under a tab bar or the login page leaves the user where they are.
    if (!presentedViewController()) {
        onInitLoginCheck();
        return;
    }
    const std::string keptFor = UserInfo::pagesKeptFor();
    if (keptFor.empty())
        return;
    if (!UserInfo::hasLogined()) {
        // The session ended under the user's pages: the login page comes
        // over them, and they stay as they are.
        presentLoginOverKeptPages();
        return;
    }
    // Signed in again. The same user is back where they were once the
    // login page has gone; another user's sign-in closes what the last one
    // left and starts from their own home.
    if (keptFor == UserInfo::userId()) {
        UserInfo::returnToKeptPages();
        return;
    }
    UserInfo::forgetKeptPages();
    auto weak = os::weakSelf(this);
    dismissViewController(false, [weak] {
        if (auto self = weak.lock())
            self->onInitLoginCheck();
    });
}

void AppOpenViewController::presentLoginOverKeptPages()
{
    ui::ViewController* top = this;
    while (top->presentedViewController())
        top = top->presentedViewController().get();
    auto login = create<HomeLoginViewController>();
    auto nav = AppNavigationController::create(login);
    login->navigationItem().setLeftBarButtonItem(nullptr);
    ui::markAppBase(nav);
    top->presentViewController(nav, false);
}

void AppOpenViewController::startHomeViewControllerWithSchool()
{
    auto home = AppUserHomeController::create();
    ui::markAppBase(home);
    presentViewController(home, false);
}

void AppOpenViewController::startHomeViewControllerWithoutSchool()
{
    auto home = AppHomeController::create();
    ui::markAppBase(home);
    presentViewController(home, false);
}

void AppOpenViewController::startUserLoginViewController()
{
    auto login = create<HomeLoginViewController>();
    auto nav = AppNavigationController::create(login);
    login->navigationItem().setLeftBarButtonItem(nullptr);
    ui::markAppBase(nav);
    presentViewController(nav, false);
    // A session lost to a damaged store is said once, over the login page.
    if (auto notice = UserInfo::takeStoreDamageNotice())
        Tips::showAlert(*notice);
}
