#include "AppOpenViewController.h"

#include "AppHomeController.h"
#include "AppUserHomeController.h"

#include "kit/controller/AppNavigationController.h"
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
    if (!UserInfo::hasLogined())
        startUserLoginViewController();
    else if (UserInfo::hasSchoolId())
        startHomeViewControllerWithSchool();
    else
        startHomeViewControllerWithoutSchool();
}

void AppOpenViewController::onUserStatusChanged()
{
    // A login change under a tab bar or the login page leaves the user where they are.
    if (!presentedViewController())
        onInitLoginCheck();
}

void AppOpenViewController::startHomeViewControllerWithSchool()
{
    presentViewController(AppUserHomeController::create(), false);
}

void AppOpenViewController::startHomeViewControllerWithoutSchool()
{
    presentViewController(AppHomeController::create(), false);
}

void AppOpenViewController::startUserLoginViewController()
{
    auto login = create<HomeLoginViewController>();
    auto nav = AppNavigationController::create(login);
    login->navigationItem().setLeftBarButtonItem(nullptr);
    presentViewController(nav, false);
}
