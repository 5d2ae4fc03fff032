#include "AppOpenViewController.h"

#include "AppHomeController.h"
#include "AppUserHomeController.h"
#include "DataFolderCheck.h"

#include "kit/controller/AppNavigationController.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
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
}

void AppOpenViewController::onInitLoginCheck()
{
    if (!UserInfo::reloadSession()) {
        waitForSessionStore();
        return;
    }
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
    if (!presentedViewController())
        onInitLoginCheck();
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
