// The whole app against the stand-in service over loopback, through the real
// transport: launch, log in on the start-up login page, land on the school
// tab bar whose home grid shows the service's modules, and return to the
// login page when the service expires the session.

#include "support/LaunchedAppTest.h"
#include "support/UiTesting.h"

#include "kit/app/AppControllers.h"
#include "kit/constant/AppSettings.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiUser.h"
#include "shared/util/UserInfo.h"
#include "standin/StandinServer.h"
#include "teacher/AppDelegate.h"
#include "teacher/pages/home/IndexGridView.h"
#include "teacher/pages/home/IndexViewController.h"
#include "teacher/pages/login/HomeLoginViewController.h"
#include "teacher/pages/root/AppOpenViewController.h"
#include "teacher/pages/root/AppUserHomeController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace ui::testing;

using AppEndToEndTest = testing_support::LaunchedAppTest;

TEST_F(AppEndToEndTest, LoginLandsOnTheSchoolHomeAndExpiryReturnsToLogin)
{
    ASSERT_TRUE(launch());
    ASSERT_TRUE(waitFor([&] { return frontAs<HomeLoginViewController>() != nullptr; }));
    auto login = frontAs<HomeLoginViewController>();

    ASSERT_TRUE(typeText(*login->phoneField(), "13800000001"));
    ASSERT_TRUE(typeText(*login->passwordField(), "qm123456"));
    ASSERT_TRUE(tap(*find<ui::Button>(*login->view(), "登录")));

    ASSERT_TRUE(waitFor([&] { return frontAs<AppUserHomeController>() != nullptr; }));
    EXPECT_TRUE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::nickName(), "林校长");
    auto home = AppControllers::getViewController<IndexViewController>();
    ASSERT_NE(home, nullptr);
    // The headmaster's modules, as the service lists them for role 4.
    ASSERT_TRUE(waitFor([&] { return find<ui::Label>(*home->view(), "晨检") != nullptr; }));
    EXPECT_NE(find<ui::Label>(*home->view(), "班级圈"), nullptr);
    EXPECT_NE(find<ui::Label>(*home->view(), "校园食谱"), nullptr);
    EXPECT_EQ(find<ui::Label>(*home->view(), "班级群"), nullptr);
    renderPng(*delegate_->window(), "app-home-after-login");
    EXPECT_TRUE(matchesGolden(outline(*home->view(), 3), "app_home_after_login"));

    // The service forgets the session; the next request hears so.
    standin().advanceClockForTesting(std::chrono::hours(3));
    ApiUser::getUserInfo({});
    // The login page comes over the pages the user stood on.
    ASSERT_TRUE(waitFor([&] {
        return std::dynamic_pointer_cast<HomeLoginViewController>(AppControllers::mostRecentController()) != nullptr;
    }));
    EXPECT_FALSE(UserInfo::hasLogined());
    EXPECT_EQ(UserInfo::userToken(), "");
    // The phone stays for the next login; the password does not.
    EXPECT_EQ(UserInfo::userName(), "13800000001");
    EXPECT_EQ(UserInfo::userPass(), "");
}

} // namespace
